// The gameplay canvas: the two endings with their delays in game time, one ending per run, the
// completion panel's reward and level unlock, the pause panel and the HUD buttons by name.
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameCompletePanel.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

// Ends, pauses and leaves a run through the gameplay canvas, then checks which panel shows,
// whether time stands still and what was saved. GameCompleted() and GameFailed() only start an
// ending; its panel, and the saving of the score, come after a delay in game time. Button actions
// wait on the same clock, so a stopped clock holds them back too. The first ending to start shuts
// out the other. Checks therefore sit on both sides of a delay, 6.9 s and 7.1 s for a win.
class Panels : public MissionTest {
  protected:
    GamePlayCanvasPanel& canvas() { return *world.find_first<GamePlayCanvasPanel>(); }
    bool shown(std::string_view panel) { return object(panel).active_self(); }
    bool won() { return shown("Canvas/CompletePanel"); }
    bool lost() { return shown("Canvas/FailedPanel"); }
    // Kills `n` of the soldiers created so far.
    void kill_soldiers(int n) {
        auto alive = soldiers();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(alive.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) kill(*alive[static_cast<std::size_t>(i)]);
    }
};

TEST_F(Panels, AWinShowsTheCompletionPanelSevenSecondsLaterPaysAndStopsTime) {
    prefs().set_int(Saved_Keys::First_Time, 1);
    start();
    canvas().GameCompleted();
    run_for(6.9);
    EXPECT_FALSE(won());
    run_for(0.2);
    EXPECT_TRUE(won());
    EXPECT_EQ(text("Canvas/CompletePanel/Reward"), "260");
    run_frames(1);
    EXPECT_EQ(world.time_scale(), 0.0f);
    EXPECT_EQ(prefs().get_int(Saved_Keys::Gold, 0), 260);
    EXPECT_EQ(prefs().get_int(Saved_Keys::missionComplete, -1), 1);
}

TEST_F(Panels, TheRewardIsTwentyPerCountedDeathOr260WithNone) {
    // Saved values outlive the scene, so each case puts the gold back to 0 before its run. One
    // death pays 20 and five pay 100; no deaths pay the flat 260 instead of 0.
    const std::pair<int, int> cases[] = {{0, 260}, {1, 20}, {5, 100}};
    for (const auto& [deaths, reward] : cases) {
        SCOPED_TRACE(deaths);
        prefs().set_int(Saved_Keys::First_Time, 1);
        prefs().set_int(Saved_Keys::Gold, 0);
        start(2);
        run_for(0.7);
        kill_soldiers(deaths);
        canvas().GameCompleted();
        run_for(7.1);
        EXPECT_EQ(text("Canvas/CompletePanel/Reward"), std::to_string(reward));
        EXPECT_EQ(prefs().get_int(Saved_Keys::Gold, 0), reward);
    }
    // The death counter is static, so it can be set without killing anyone: 12 deaths at 20 each
    // give 240.
    GameController::enemyDeathCounter = 12;
    world.find_first<GameCompletePanel>(true)->setValues();
    EXPECT_EQ(text("Canvas/CompletePanel/Reward"), "240");
}

TEST_F(Panels, APauseDuringTheWinDelayPostponesThePanel) {
    start();
    canvas().GameCompleted();
    run_for(2);
    world.set_time_scale(0.0f);
    // Ten seconds at time scale 0 add nothing to the delay. The 2 s before the pause and the 4.9 s
    // after it make 6.9, just short of the seven.
    run_for(10);
    EXPECT_FALSE(won());
    world.set_time_scale(1.0f);
    run_for(4.9);
    EXPECT_FALSE(won());
    run_for(0.2);
    EXPECT_TRUE(won());
}

TEST_F(Panels, APlayerKilledAfterTheDefuseGetsTheWinOnly) {
    prefs().set_int(Saved_Keys::First_Time, 1);
    start();
    canvas().GameCompleted();
    run_for(3);
    // Four capped hits of 0.25 empty the gauge, which would normally bring the failure panel a
    // quarter second later. The win already under way must block it for the rest of its delay.
    mission().Damge_Player_Health(100);
    mission().Damge_Player_Health(100);
    mission().Damge_Player_Health(100);
    mission().Damge_Player_Health(100);
    run_for(1);
    EXPECT_FALSE(lost());
    run_for(3.1);
    EXPECT_TRUE(won());
    EXPECT_FALSE(lost());
    EXPECT_EQ(prefs().get_int(Saved_Keys::Gold, 0), 260);
}

TEST_F(Panels, AFailureFirstKeepsTheWinAway) {
    start();
    canvas().GameFailed();
    canvas().GameCompleted();
    run_for(8);
    EXPECT_TRUE(lost());
    EXPECT_FALSE(won());
    EXPECT_EQ(prefs().get_int(Saved_Keys::missionComplete, -1), 0);
}

TEST_F(Panels, TheRunsScoreIsSavedWhenItEndsEitherWay) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        // The 7 is a marker: it is still there right after the ending starts, and becomes 60,
        // three kills at 20, once the panel has come.
        prefs().set_int(Saved_Keys::Score, 7);
        start(2);
        run_for(0.7);
        kill_soldiers(3);
        win ? canvas().GameCompleted() : canvas().GameFailed();
        EXPECT_EQ(prefs().get_int(Saved_Keys::Score, -1), 7) << "not before the panel";
        run_for(7.1);
        EXPECT_EQ(prefs().get_int(Saved_Keys::Score, -1), 60);
    }
}

TEST_F(Panels, TheWinOpensTheNextLevelAndNextLevelLoadsIt) {
    // The counts the menu's selection screens register.
    Game_Controller::Instance().totalMissions = 7;
    Game_Controller::Instance().totalLevels = 25;
    // Level 3 is the furthest one open and the one being played, so winning it raises the saved
    // value to 4.
    prefs().set_int(Saved_Keys::Mission_Levels(1), 3);
    start(3);
    canvas().GameCompleted();
    run_for(7.2);
    EXPECT_EQ(prefs().get_int(Saved_Keys::Mission_Levels(1), 0), 4);
    ASSERT_TRUE(click("Canvas/CompletePanel/Next level"));
    run_for(0.2);
    EXPECT_EQ(world.time_scale(), 1.0f);
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);
    EXPECT_TRUE(shown("Canvas/NextLevelLoading"));
}

TEST_F(Panels, NextLevelOnALevelThatIsNotOpenOnlyClicks) {
    start(3);
    ASSERT_TRUE(click("Canvas/HUD/Pause"));
    run_for(0.2);
    // The pause has stopped time and the action waits on game time, so ResetTime() is needed for
    // it to run at all. Without it the checks below would pass with nothing tried.
    canvas().ButtonClicked("Next level");
    canvas().ResetTime();
    run_for(0.2);
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 3);
    EXPECT_FALSE(shown("Canvas/NextLevelLoading"));
}

TEST_F(Panels, PauseAndResumeThroughTheButtons) {
    start();
    ASSERT_TRUE(click("Canvas/HUD/Pause"));
    EXPECT_FALSE(shown("Canvas/PausePanel")) << "the click waits 0.1 s first";
    run_for(0.15);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world.time_scale(), 0.0f);
    // Time is at 0 here, so the button must also restart the clock for its own 0.1 s wait to run
    // out.
    ASSERT_TRUE(click("Canvas/PausePanel/Resume"));
    run_for(0.15);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world.time_scale(), 1.0f);
}

TEST_F(Panels, AClickWhileTimeIsStoppedWaitsForGameTime) {
    start();
    world.set_time_scale(0.0f);
    object("Canvas/PausePanel").set_active(true);
    // Calls the handler directly, without the clock restart that the real button brings.
    canvas().ButtonClicked("Resume");
    run_for(2);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    world.set_time_scale(1.0f);
    run_for(0.15);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
}

TEST_F(Panels, HomeShowsTheLoadingScreenRestartReloadsAndOtherNamesOnlyClick) {
    start();
    canvas().ButtonClicked("Next");
    canvas().ButtonClicked("Bogus");
    run_for(0.2);
    EXPECT_EQ(world.time_scale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/Loading"));

    canvas().ButtonClicked("Home");
    run_for(0.2);
    EXPECT_TRUE(shown("Canvas/Loading"));

    // "Home" has begun to leave the scene, so the restart check needs a run of its own.
    start();
    canvas().GameFailed();
    run_for(0.3);
    ASSERT_TRUE(click("Canvas/FailedPanel/Restart"));
    run_for(0.2);
    EXPECT_EQ(world.scene_name(), "GamePlayRegion01");
    EXPECT_TRUE(shown("Canvas/StartingPanel")) << "a fresh scene";
    EXPECT_EQ(world.time_scale(), 1.0f);
}

TEST_F(Panels, TheOlderHudOperationsSetTimeAndLeave) {
    start();
    mission().pauseMethod();
    EXPECT_EQ(world.time_scale(), 0.0f);
    mission().resumeMethodVREL();
    EXPECT_EQ(world.time_scale(), 1.0f);
    // Paused a second time so that the 1.0 below can only come from restartMethod().
    mission().pauseMethod();
    mission().restartMethod();
    EXPECT_EQ(world.time_scale(), 1.0f);
}

}  // namespace
}  // namespace lf::test
