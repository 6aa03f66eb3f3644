// Every screen a player can reach, laid out at the screen sizes people play on, checked for
// what would make it unreadable (frontend/layout_check.h). A failure names the scene, the
// clicks that reached the screen, the screen size, the object's path and the rule it breaks.
#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "frontend/canvas_layout.h"
#include "frontend/layout_check.h"
#include "frontend/text_cache.h"
#include "frontend/texture_library.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

constexpr double frame = 1.0 / 60.0;

struct ScreenState {
    const char* scene;
    std::vector<std::string> clicks;  // buttons pressed in turn, a second apart
};

void PrintTo(const ScreenState& s, std::ostream* os) {
    *os << s.scene;
    for (const auto& c : s.clicks) *os << " > " << c;
}

// From each scene's first screen, every panel a player opens with the mouse.
const std::vector<ScreenState> states = {
    {"Main_MenuS", {}},
    {"Main_MenuS", {"Play"}},
    {"Main_MenuS", {"Play", "Mission2"}},
    {"Main_MenuS", {"Play", "Mission1"}},
    {"Main_MenuS", {"Play", "Mission1", "Next"}},
    {"Main_MenuS", {"Store"}},
    {"Main_MenuS", {"Store", "Items"}},
    {"Main_MenuS", {"Store", "Items", "Medikit1"}},
    {"Main_MenuS", {"Store", "Rapture"}},
    {"Main_MenuS", {"Store", "WeaponsScreen"}},
    {"Main_MenuS", {"Store", "WeaponsScreen", "Buy"}},
    {"Main_MenuS", {"Achivements"}},
    {"Main_MenuS", {"LeaderBoard"}},
    {"Main_MenuS", {"Setting"}},
    {"Main_MenuS", {"FreeCoins"}},
    {"Main_MenuS", {"Daily_Reward"}},
    {"Main_MenuS", {"Daily_Reward", "Day1"}},
    {"Main_MenuS", {"Daily_Reward", "Day1", "OK"}},
    {"Main_MenuS", {"Daily_Reward", "SpecialOffer"}},
    {"Main_MenuS", {"Exit"}},
    {"Menu", {}},
    {"Menu", {"Play"}},
    {"Menu", {"Store"}},
    {"Menu", {"Health"}},
    {"Menu", {"Settings"}},
    {"Menu", {"+Canvas/Quit"}},
    {"Menu", {"+Canvas/Notice"}},
    {"Menu", {"Store", "+Canvas/Store/PopUp"}},
    {"Menu", {"Health", "+Canvas/Health/PopUp"}},
    {"GamePlayRegion01", {}},
    {"GamePlayRegion01", {"Start"}},
    {"GamePlayRegion01", {"Start", "Pause"}},
    {"GamePlayRegion01", {"Start", "!GameComplete"}},
    {"GamePlayRegion01", {"Start", "!GameFail"}},
    {"GamePlayRegion01", {"Start", "+Canvas/ResultsScreen"}},
    {"GamePlayRegion01", {"Start", "Pause", "Home"}},
};

const std::vector<glm::ivec2> sizes = {
    {1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {800, 600}};

std::string describe(const ScreenState& s) {
    std::string out = s.scene;
    for (const auto& c : s.clicks) out += " > " + c;
    return out;
}

class ScreensLayout : public ::testing::TestWithParam<ScreenState> {
  protected:
    ScreensLayout()
        : text_(default_assets_dir()),
          layout_([this](const std::string& w, int px) { return text_.measure(w, px); },
                  [](const std::string& s) { return picture_size(default_assets_dir(), s); }) {}

    void run_for(World& world, double seconds) {
        for (double t = 0.0; t < seconds; t += frame) world.step(frame);
    }

    // A button by name as the layout finds it, a call on the mission's canvas ("!Name"), or
    // a screen that a long way or a key reaches shown at once ("+Path": the older results
    // screen, the legacy menu's quit dialog on the back key).
    ::testing::AssertionResult press(World& world, const std::string& name) {
        if (name.front() == '+') {
            GameObject* shown = world.find_path(name.substr(1));
            if (!shown) return ::testing::AssertionFailure() << "no " << name;
            shown->set_active(true);
            return ::testing::AssertionSuccess();
        }
        if (name.front() == '!') {
            GameObject* canvas = world.find("Canvas");
            if (!canvas) return ::testing::AssertionFailure() << "no Canvas for " << name;
            world.send_message(*canvas, name.substr(1));
            return ::testing::AssertionSuccess();
        }
        layout_.build(world, 1280, 720);
        const CanvasElement* e = layout_.find(name);
        if (!e || !e->button) return ::testing::AssertionFailure() << "no button " << name;
        if (!e->button->click()) return ::testing::AssertionFailure() << name << " takes no click";
        return ::testing::AssertionSuccess();
    }

    TextCache text_;
    CanvasLayout layout_;
};

TEST_P(ScreensLayout, NothingOverlapsOrIsTooSmallOrOutsideTheScreen) {
    const ScreenState& state = GetParam();
    auto world = make_world(SessionOptions{});
    std::vector<std::string> errors;
    ASSERT_TRUE(world->open_scene(state.scene, &errors));
    run_for(*world, 1.5);
    for (const auto& name : state.clicks) {
        ASSERT_TRUE(press(*world, name)) << describe(state);
        run_for(*world, 1.5);
    }
    const auto has_picture = [](const std::string& s) {
        return picture_size(default_assets_dir(), s).has_value();
    };
    for (const glm::ivec2 size : sizes) {
        layout_.build(*world, size.x, size.y);
        for (const LayoutProblem& p : check_layout(layout_, has_picture)) {
            ADD_FAILURE() << describe(state) << " at " << size.x << "x" << size.y << ": " << p.path
                          << ": " << p.rule;
        }
    }
}

std::string state_name(const ::testing::TestParamInfo<ScreenState>& info) {
    std::string out = info.param.scene;
    for (const auto& c : info.param.clicks) out += "_" + c;
    std::erase_if(out,
                  [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensLayout, ::testing::ValuesIn(states), state_name);

// Two labels stacked in one place: the check names both and the rule.
class LayoutCheckFixture : public test::WorldTest {};

TEST_F(LayoutCheckFixture, TwoStackedLabelsAreReportedByPath) {
    GameObject& canvas = world.create_object("Canvas", nullptr);
    GameObject& row = world.create_object("Row", &canvas);
    for (const char* name : {"Reward", "Day"}) {
        GameObject& o = world.create_object(name, &row);
        Text& t = o.add_component<Text>();
        t.text = name;
        t.font_size = 24;
        o.add_component<Rect>().size = {200.0f, 40.0f};
    }
    TextCache text(default_assets_dir());
    CanvasLayout layout([&](const std::string& w, int px) { return text.measure(w, px); },
                        [](const std::string&) { return std::nullopt; });
    layout.build(world, 1280, 720);
    const auto problems = check_layout(layout, [](const std::string&) { return false; });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "Canvas/Row/Reward");
    EXPECT_EQ(problems[0].rule, "its words \"Reward\" lie over \"Day\" of Canvas/Row/Day");

    // Apart, and one too small to read at 4:3.
    world.find("Day")->get_component<Rect>()->offset = {0.0f, 60.0f};
    world.find("Day")->get_component<Text>()->font_size = 14;
    layout.build(world, 1024, 768);
    const auto small = check_layout(layout, [](const std::string&) { return false; });
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].path, "Canvas/Row/Day");
    EXPECT_EQ(small[0].rule, "its words \"Day\" are 14 px high at 720 lines, under 18");
}

}  // namespace
}  // namespace lf
