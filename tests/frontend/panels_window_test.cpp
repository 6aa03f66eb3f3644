// The end panels and the HUD's keys as a person meets them in the window: a button tapped the
// moment a panel appears still works, and H and E press their buttons only where a click could.
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "game/core/Saved_Keys.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

class PanelsWindowTest : public WindowTest {
  protected:
    void start_mission(int medikits) {
        // Not a first run: the wallet's first-run medikit would come on top.
        world().prefs().set_int(std::string(Saved_Keys::First_Time), 1);
        world().prefs().set_int(std::string(Saved_Keys::Madikit), medikits);
        open("GamePlayRegion01");
        script("mouse click Start\nwait 0.3\n");
    }
    int medikits() { return world().prefs().get_int(Saved_Keys::Madikit, 0); }
    // Frames until the named button shows, at most `seconds` of them.
    void until_shown(std::string_view name, double seconds) {
        for (double t = 0.0; t < seconds && !shows(name); t += frame) run_frames(1);
        ASSERT_TRUE(shows(name)) << name << " never showed";
    }
};

struct FirstFrameTap {
    const char* ending;  // the operation that ends the run; a frame's step shows the panel
    const char* panel;
    const char* button;
    const char* expect;  // a step that holds once the button has acted
};

void PrintTo(const FirstFrameTap& c, std::ostream* os) {
    *os << c.ending << ", then " << c.panel << "/" << c.button;
}

class TapOnThePanelsFirstFrame : public PanelsWindowTest,
                                 public ::testing::WithParamInterface<FirstFrameTap> {};

// The tap lands in the frame right after the one that showed the panel, before its first frame
// of its own: the panel's time stop must not come after the button's reset.
TEST_P(TapOnThePanelsFirstFrame, StillActs) {
    const FirstFrameTap& tap = GetParam();
    start_mission(0);
    // Played fast, so that the completion's 7 s pass in a few frames.
    script(std::string("call GamePlayCanvasPanel.") + tap.ending + "\ntimescale 10\n");
    until_shown(tap.button, 1.0);
    ASSERT_TRUE(world().find(tap.panel));
    EXPECT_EQ(world().time_scale(), 0.0f) << "the panel stops time as it appears";
    click(tap.button);
    run_for(0.5);
    EXPECT_EQ(world().time_scale(), 1.0f) << tap.button << " runs time again";
    script(tap.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TapOnThePanelsFirstFrame,
    ::testing::Values(
        FirstFrameTap{"GameCompleted", "CompletePanel", "Home", "expect active //Loading true"},
        FirstFrameTap{"GameCompleted", "CompletePanel", "Restart", "expect scene GamePlayRegion01"},
        FirstFrameTap{"GameFailed", "FailedPanel", "Home", "expect active //Loading true"}),
    [](const auto& info) { return std::string(info.param.ending) + "_" + info.param.button; });

TEST_F(PanelsWindowTest, HUsesAMedikitInPlayButNotUnderTheFailurePanel) {
    start_mission(2);
    script("call GameController.Damge_Player_Health 25\nwait 0.1\nkey tap h\nwait 0.2\n");
    EXPECT_EQ(medikits(), 1) << "H in play uses one";
    EXPECT_EQ(game().layout().find("HealthValue")->text->text, "100");
    script("call GameController.Damge_Player_Health 25\n");
    script("call GamePlayCanvasPanel.GameFailed\nwait 0.5\n");
    ASSERT_TRUE(world().find("FailedPanel"));
    script("key tap h\nwait 0.2\n");
    EXPECT_EQ(medikits(), 1) << "a lost run spends no medikit";
}

TEST_F(PanelsWindowTest, EAtThePlantedBombPressesThePromptButNotUnderThePausePanel) {
    start_mission(0);
    script(R"(
        call GameController.activate_Bomb
        wait 0.1
        move //PlayerController to //BombZone
        wait 0.2
        expect active //DefusePrompt true
        key tap escape
        wait 0.3
        expect active //PausePanel true
        key tap e
        wait 0.2
        expect active //DefuseProgress false
        key tap escape
        wait 0.3
        expect active //PausePanel false
        key tap e
        wait 0.5
        expect active //DefuseProgress true
    )");
}

}  // namespace
}  // namespace lf::test
