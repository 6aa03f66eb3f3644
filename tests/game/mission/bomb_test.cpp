// The bomb: planted 8 to 11 s after the start, counting 4 to 5 s later, the countdown text,
// the defuse progress, the freeze on a defuse and the blast with the failure panel.
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

class Bomb : public MissionTest {
  protected:
    std::string timer_text() { return text("Canvas/HUD/BombTimerText"); }
    Image& loader() { return *prompt().helping_Loader; }
    GameObject& progress_panel() { return object("Canvas/HUD/DefuseProgress"); }
};

TEST_F(Bomb, IsPlantedThenCountsDownInGameTime) {
    start();
    EXPECT_FALSE(object("Canvas/HUD/BombTimerText").get_component<Text>()->enabled());
    double planted = -1;
    double counting = -1;
    // Gives up after 1200 frames, or 20 s, which is beyond the latest expected start of 11 + 5 =
    // 16 s. Each time is stored once, at the first frame that shows the change.
    for (int i = 0; i < 60 * 20 && counting < 0; ++i) {
        run_frames(1);
        if (planted < 0 && timer_text() == "Bomb Planted Hurry Up!") planted = world.time();
        if (object("Bomb").active_self()) counting = world.time();
    }
    // The lower margin is a little over one frame of 1/60 s and the upper one three frames,
    // because changes are seen at frame ends.
    EXPECT_GE(planted, 8.0 - 0.02);
    EXPECT_LE(planted, 11.0 + 0.05);
    EXPECT_GE(counting - planted, 4.0 - 0.02);
    EXPECT_LE(counting - planted, 5.0 + 0.05);
    EXPECT_TRUE(object("Canvas/HUD/BombUI").active_self());
    EXPECT_TRUE(object("Canvas/HUD/BombTimerText").get_component<Text>()->enabled());
    run_for(10);
    // After 10 s of counting 110 is shown, so the countdown starts from 120. The paused 5 s after
    // it must take nothing off.
    EXPECT_EQ(timer_text(), "Time Left: 110");
    world.set_time_scale(0.0f);
    run_for(5);
    EXPECT_EQ(timer_text(), "Time Left: 110");
}

TEST_F(Bomb, TheCountdownRoundsHalvesToTheEvenSecond) {
    start();
    run_until_bomb_counts();
    // The frame run below takes 1/60 s off before the text is made, so the extra 1/60 leaves the
    // value to be rounded: 2.5 shows 2 and 3.5 shows 4.
    const std::pair<float, const char*> cases[] = {{36.6f + 1.0f / 60, "Time Left: 37"},
                                                   {2.5f + 1.0f / 60, "Time Left: 2"},
                                                   {3.5f + 1.0f / 60, "Time Left: 4"}};
    for (const auto& [left, shown] : cases) {
        set_field(mission(), "GameController", "ref_bombTimer", left);
        run_frames(1);
        EXPECT_EQ(timer_text(), shown);
    }
}

TEST_F(Bomb, RunningOutBlowsUpAndShowsTheFailurePanelFourSecondsLater) {
    start();
    run_until_bomb_counts();
    // Bounded at 130 s, ten more than the whole countdown.
    for (int i = 0; i < 60 * 130 && log_count("Blast") == 0; ++i) run_frames(1);
    ASSERT_EQ(log_count("Blast"), 1u);
    const double expired = world.time();
    while (!object("Explosion").active_self() && world.time() < expired + 5) run_frames(1);
    EXPECT_NEAR(world.time() - expired, 4.0, 0.02);
    EXPECT_FALSE(object("Canvas/FailedPanel").active_self());
    // The panel follows the explosion by about a quarter of a second, and game time is checked as
    // stopped one frame after that.
    run_for(0.26);
    EXPECT_TRUE(object("Canvas/FailedPanel").active_self());
    run_frames(1);
    EXPECT_EQ(world.time_scale(), 0.0f);
    EXPECT_EQ(log_count("Blast"), 1u) << "the expiry happens once";
}

TEST_F(Bomb, TheProgressFillsPerFrameWhileItsPanelIsShownAndEmptiesAtTheTop) {
    start();
    EXPECT_FALSE(progress_panel().active_self());
    prompt().show_helpingLoader();
    // Each frame adds 0.01, so 45 frames give 0.45 and the text 45 %.
    run_frames(45);
    EXPECT_NEAR(loader().fill_amount(), 0.45f, 1e-4f);
    EXPECT_EQ(text("Canvas/HUD/DefuseProgress/LoaderText"), "Bomb Defusing : 45 %");
    // Frames, not seconds: a paused game still fills it.
    world.set_time_scale(0.0f);
    run_frames(45);
    EXPECT_NEAR(loader().fill_amount(), 0.9f, 1e-4f);
    // About a hundred frames: the sum of a hundred steps falls just short of 1.
    run_frames(11);
    EXPECT_FALSE(progress_panel().active_self());
    EXPECT_EQ(loader().fill_amount(), 0.0f);
}

TEST_F(Bomb, ShowingTheProgressAgainKeepsItsAmount) {
    start();
    prompt().show_helpingLoader();
    run_frames(30);
    prompt().show_helpingLoader();
    run_frames(1);
    // The amount goes on from 0.30 to 0.31; a restart would show 0.01 here.
    EXPECT_NEAR(loader().fill_amount(), 0.31f, 1e-4f);
    prompt().reset_helpingLoader();
    EXPECT_EQ(loader().fill_amount(), 0.0f);
    EXPECT_FALSE(progress_panel().active_self());
}

TEST_F(Bomb, ADefuseWithSecondsLeftFreezesTheCountdown) {
    start();
    run_until_bomb_counts();
    // Less than the 3 s run below, so a countdown that went on would reach the blast.
    set_field(mission(), "GameController", "ref_bombTimer", 1.4f);
    run_frames(1);
    Game_Controller::Instance().ref_BombStatus->is_Bomb_defuse = true;
    run_for(3);
    EXPECT_EQ(timer_text(), "Bomb Defused ! Get Cover.");
    EXPECT_EQ(log_count("Blast"), 0u);
    EXPECT_FALSE(object("Explosion").active_self());
    EXPECT_LT(bomb_timer(), 1.4f);
    // Losing 0.1 s would take six frames, so the countdown stopped within a few frames of the
    // defuse.
    EXPECT_GT(bomb_timer(), 1.3f);
}

}  // namespace
}  // namespace lf::test
