/*
 * Runs a table of positions through Next_Region_Page and Previous_Region_Page and checks the page
 * that comes back, or that none does. Each row becomes one run of the parameterised test, which
 * picks the function by the row's arrow. The rows probe the regions' own positions, the edges of
 * some of the windows around them, and positions that match nothing.
 */
#include "game/legacy_menu/Region_Pages.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

enum class Arrow { next, previous };

struct PageCase {
    const char* name;
    Arrow arrow;
    float target_x;
    int clicked;  // currentLevelClicked, read by "next" only
    // Empty when the call must return no page, as for next at region 7 or previous at region 1.
    std::optional<Region_Page> page;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class Paging : public ::testing::TestWithParam<PageCase> {};

TEST_P(Paging, MovesToThePageOfTheFirstMatchingRow) {
    const PageCase& c = GetParam();
    const auto page = c.arrow == Arrow::next ? Next_Region_Page(c.target_x, c.clicked)
                                             : Previous_Region_Page(c.target_x);
    // A mismatch ends the case here, so below this line a page that is set means c.page is set too
    // and can be dereferenced.
    ASSERT_EQ(page.has_value(), c.page.has_value());
    if (page) {
        EXPECT_EQ(page->target_x, c.page->target_x);
        EXPECT_EQ(page->region, c.page->region);
    }
}

constexpr auto next = Arrow::next;
constexpr auto previous = Arrow::previous;
const std::optional<Region_Page> none;

// Region 5 is reached at two positions: next from region 4 gives -2130, previous from region 6
// gives -2120, so previous has to accept both as a start. For next, the window wins over the
// clicked region: -242 with 5 clicked gives region 2, not 6, while -900 with 4 clicked gives
// region 5. The row names become test name suffixes, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, Paging,
    ::testing::Values(
        PageCase{"NextFromRegion1", next, -242.0f, 1, Region_Page{-725.0f, 2}},
        PageCase{"NextRegion1WindowLow", next, -244.0f, 1, Region_Page{-725.0f, 2}},
        PageCase{"NextRegion1WindowHigh", next, -240.0f, 1, Region_Page{-725.0f, 2}},
        PageCase{"NextJustOutsideRegion1", next, -244.5f, 1, none},
        PageCase{"NextFromRegion2", next, -725.0f, 2, Region_Page{-1210.0f, 3}},
        PageCase{"NextRegion2WindowLow", next, -727.0f, 2, Region_Page{-1210.0f, 3}},
        PageCase{"NextRegion2WindowHigh", next, -723.0f, 2, Region_Page{-1210.0f, 3}},
        PageCase{"NextFromRegion3", next, -1210.0f, 3, Region_Page{-1670.0f, 4}},
        PageCase{"NextFromRegion4", next, -1670.0f, 4, Region_Page{-2130.0f, 5}},
        PageCase{"NextFromRegion5", next, -2130.0f, 5, Region_Page{-2590.0f, 6}},
        PageCase{"NextFromRegion6", next, -2590.0f, 6, Region_Page{-3050.0f, 7}},
        PageCase{"NextFromRegion7", next, -3050.0f, 7, none},
        PageCase{"NextWindowBeatsTheRegionChosen", next, -242.0f, 5, Region_Page{-725.0f, 2}},
        PageCase{"NextFollowsTheRegionChosenAnywhere", next, -900.0f, 4, Region_Page{-2130.0f, 5}},
        PageCase{"NextMatchingNothing", next, -900.0f, 1, none},
        PageCase{"PreviousFromRegion2", previous, -725.0f, 0, Region_Page{-242.0f, 1}},
        PageCase{"PreviousRegion2WindowLow", previous, -727.0f, 0, Region_Page{-242.0f, 1}},
        PageCase{"PreviousFromRegion3", previous, -1210.0f, 0, Region_Page{-725.0f, 2}},
        PageCase{"PreviousRegion3WindowLow", previous, -1212.0f, 0, Region_Page{-725.0f, 2}},
        PageCase{"PreviousFromRegion4", previous, -1670.0f, 0, Region_Page{-1210.0f, 3}},
        PageCase{"PreviousNarrowRegion4Window", previous, -1697.0f, 0, Region_Page{-1210.0f, 3}},
        PageCase{"PreviousWideRegion4Window", previous, -1660.0f, 0, Region_Page{-1210.0f, 3}},
        PageCase{"PreviousFromRegion5", previous, -2130.0f, 0, Region_Page{-1670.0f, 4}},
        PageCase{"PreviousFromRegion5SteppedBack", previous, -2120.0f, 0, Region_Page{-1670.0f, 4}},
        PageCase{"PreviousFromRegion6", previous, -2590.0f, 0, Region_Page{-2120.0f, 5}},
        PageCase{"PreviousFromRegion7", previous, -3050.0f, 0, Region_Page{-2590.0f, 6}},
        PageCase{"PreviousRegion7WindowLow", previous, -3070.0f, 0, Region_Page{-2590.0f, 6}},
        PageCase{"PreviousFromRegion1", previous, -242.0f, 0, none},
        PageCase{"PreviousMatchingNothing", previous, -1900.0f, 0, none}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
