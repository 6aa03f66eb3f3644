/*
 * Plays the way from the main menu through mission and level selection into a mission, then pauses
 * and resumes it, and checks that losing the window's focus also pauses. Each step waits for the
 * element it is about to use, since screens and panels appear some frames after the input that
 * causes them. Cards can cover the screen along the way, so they are waited out before the next
 * click.
 */
#include "kits/ads/ads.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

// The health bar's sprite is drawn in this red (assets/ui/health_bar.svg).
constexpr std::uint32_t health_red = 0xD63A2F;

class MissionWindowTest : public WindowTest {
  protected:
    // Steps up to `seconds` until the named element shows.
    bool wait_for(std::string_view name, double seconds) {
        // Looks before each step, so an element already on screen costs no frame, and once more
        // after the last one; with 0 seconds it still looks once.
        for (double t = 0.0; t < seconds; t += frame) {
            if (shows(name)) return true;
            run_frames(1);
        }
        return shows(name);
    }
    // Steps until no advertisement placeholder card covers the screen (each closes itself).
    void until_no_card() {
        auto& stand_in = world().service<ads::StandIn>();
        // The 5 s bound keeps cards that follow one another from holding the test forever, so
        // returning does not prove that none is left.
        for (double t = 0.0; t < 5.0 && !stand_in.cards().empty(); t += frame) run_frames(1);
    }
};

TEST_F(MissionWindowTest, FromTheMenuToTheMissionsHudThenPauseAndResume) {
    open("Main_MenuS");
    ASSERT_TRUE(wait_for("Play", 1.0)) << "the main menu's Play button";
    click("Play");
    run_for(1.2);  // the menu's video and Play's interstitial come as placeholder cards
    until_no_card();
    ASSERT_TRUE(wait_for("Mission1", 2.0)) << "the mission selection";
    click("Mission1");
    until_no_card();
    ASSERT_TRUE(wait_for("Level1", 2.0)) << "the level selection";
    click("Level1");
    run_for(0.3);
    until_no_card();
    ASSERT_TRUE(wait_for("Next", 1.0)) << "the level selection's Next";
    click("Next");
    until_no_card();
    for (double t = 0.0; t < 15.0 && world().scene_name() != "GamePlayRegion01"; t += frame)
        run_frames(1);
    ASSERT_EQ(world().scene_name(), "GamePlayRegion01") << "the loading overlay opens mission 1";
    ASSERT_TRUE(wait_for("Start", 5.0)) << "the mission's starting panel";
    click("Start");
    run_for(0.5);

    ASSERT_TRUE(wait_for("PlayerHealth", 2.0)) << "the HUD shows after Start";
    const Picture hud = game().picture();
    const ScreenRect health = game().layout().find("PlayerHealth")->rect;
    // Asks for more matching pixels than four full rows of the bar: over 800 for one 200 wide.
    EXPECT_GT(count_near(hud, health, health_red, 24), static_cast<int>(health.width * 4))
        << "the health bar's red in its place on screen";
    ASSERT_TRUE(shows("EnemiesCountLabel"));
    const ScreenRect kills = game().layout().find("EnemiesCountLabel")->rect;
    EXPECT_GT(colour_count(hud, kills), 8) << "the kill label's text is drawn";

    key(SDLK_ESCAPE);
    ASSERT_TRUE(wait_for("Resume", 1.0)) << "Esc shows the pause panel";
    EXPECT_EQ(world().time_scale(), 0.0f) << "the pause stops the mission";
    until_no_card();  // the pause's interstitial and rewarded video
    click("Resume");
    run_for(0.5);
    EXPECT_FALSE(shows("Resume")) << "Resume hides the pause panel";
    EXPECT_EQ(world().time_scale(), 1.0f);
}

TEST_F(MissionWindowTest, LeavingTheWindowPausesAMission) {
    open("GamePlayRegion01");
    ASSERT_TRUE(wait_for("Start", 5.0)) << "the mission's starting panel";
    click("Start");
    run_for(0.5);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(game().window().handle());
    // The event goes through SDL's queue, as a real loss of focus does, and the frames that follow
    // give the game the chance to read it.
    SDL_PushEvent(&e);
    run_frames(2);
    EXPECT_TRUE(wait_for("Resume", 1.0)) << "the pause panel after the window lost focus";
}

}  // namespace
}  // namespace lf::test
