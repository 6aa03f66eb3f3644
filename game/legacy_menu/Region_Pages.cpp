/*
 * Turns the current scroll target into the page an arrow leads to by scanning small constant
 * tables in order. The first match wins, and no match gives nullopt.
 */
#include "game/legacy_menu/Region_Pages.h"

namespace {

struct Window {
    float low;
    float high;
    Region_Page page;
};

// Both ends count, and the tables rely on it: -2120, where stepping back to region 5 lands, is the
// upper end of that region's window.
bool inside(float x, const Window& w) {
    return x >= w.low && x <= w.high;
}

// Stepping back from region 6 lands at -2120, not at the -2130 that stepping forward to region 5
// uses; both lie in region 5's window.
constexpr Window previous_windows[] = {
    {-1697.0f, -1693.0f, {-1210.0f, 3}}, {-1212.0f, -1208.0f, {-725.0f, 2}},
    {-727.0f, -723.0f, {-242.0f, 1}},    {-1680.0f, -1660.0f, {-1210.0f, 3}},
    {-2140.0f, -2120.0f, {-1670.0f, 4}}, {-2590.0f, -2570.0f, {-2120.0f, 5}},
    {-3070.0f, -3050.0f, {-2590.0f, 6}},
};

constexpr Window next_windows[] = {
    {-244.0f, -240.0f, {-725.0f, 2}},
    {-727.0f, -723.0f, {-1210.0f, 3}},
};

struct Follow {
    int after_region;
    Region_Page page;
};

constexpr Follow next_follows[] = {
    {3, {-1670.0f, 4}},
    {4, {-2130.0f, 5}},
    {5, {-2590.0f, 6}},
    {6, {-3050.0f, 7}},
};

}  // namespace

std::optional<Region_Page> Next_Region_Page(float target_x, int currentLevelClicked) {
    // Windows come before the follow table, so at -242 the answer is region 2 even when
    // currentLevelClicked is 5. At -1210 no window fits, and currentLevelClicked 3 gives region 4
    // at -1670.
    for (const Window& w : next_windows) {
        if (inside(target_x, w)) return w.page;
    }
    for (const Follow& f : next_follows) {
        if (currentLevelClicked == f.after_region) return f.page;
    }
    return std::nullopt;
}

std::optional<Region_Page> Previous_Region_Page(float target_x) {
    for (const Window& w : previous_windows) {
        if (inside(target_x, w)) return w.page;
    }
    return std::nullopt;
}
