// Mission results: the completion panel's pass (high score, achievements, points) and the older
// results screen's pass (headline, region progress, next button, badges).
#include <limits>

#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/mission/GameCompletePanel.h"
#include "game/mission/GameOverController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

namespace K = Saved_Keys;

// Checks what a finished run books into the saved values, on the completion panel and on the older
// results screen. Both passes read the saved score and update the high score, the points and the
// achievement counters; the newer one counts score achievements by gold, the older one by score.
// Some tests call one step directly on an opened scene, others play a run to its end through the
// canvas. The older pass runs when its screen is activated, so the saved values it reads have to
// be set before that.
class Results : public MissionTest {
  protected:
    GameCompletePanel& panel() { return *world.find_first<GameCompletePanel>(true); }
    // Shows the older results screen; its pass runs before its first frame.
    void show_results_screen() {
        object("Canvas/ResultsScreen").set_active(true);
        run_frames(1);
    }
    // Asks for the whole hierarchy, so a child whose own flag is on does not count as shown while
    // its screen is hidden.
    bool shown(std::string_view path) { return object(path).active_in_hierarchy(); }
};

TEST_F(Results, TheNewerScoreAchievementsClimbWithTheGold) {
    struct Case {
        int gold;
        int counter_before;
        int counter_after;
    };
    // One call can climb several steps: 2499 gold takes the counter from 0 to 2, and 3600 takes it
    // to 5. It does not go back down, so 2000 gold leaves a counter of 3 alone.
    const Case cases[] = {{1499, 0, 0}, {1500, 0, 1}, {2499, 0, 2}, {3600, 0, 5},
                          {3600, 5, 5}, {2000, 3, 3}, {3000, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold) + ", counter " +
                     std::to_string(c.counter_before));
        prefs().set_int(K::First_Time, 1);
        prefs().set_int(K::Gold, c.gold);
        prefs().set_int(K::AcheivedScoreCounter, c.counter_before);
        open_mission();
        panel().scoreAcheivements();
        EXPECT_EQ(prefs().get_int(K::AcheivedScoreCounter, -1), c.counter_after);
    }
}

TEST_F(Results, TheNewerLevelAchievementsCountMissionsOneToThree) {
    struct Case {
        int mission;
        int level;
        int counter_before;
        int counter_after;
    };
    // Five levels make one step, rounded down: level 12 gives 2 and level 20 gives 4. Mission 4
    // earns nothing even at level 25, and a counter already at 3 stays there for level 15.
    const Case cases[] = {{1, 4, 0, 0},  {1, 5, 0, 1},  {2, 12, 0, 2}, {3, 20, 0, 4},
                          {3, 15, 3, 3}, {4, 25, 0, 0}, {2, 10, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", level " + std::to_string(c.level));
        prefs().set_int(K::AcheivedLevelCounter, c.counter_before);
        open_mission(c.level, c.mission);
        panel().levelAcheivements();
        EXPECT_EQ(prefs().get_int(K::AcheivedLevelCounter, -1), c.counter_after);
    }
}

TEST_F(Results, TheNewerPassBooksTheHighScoreAndPointsAndMaterialisesTheCounters) {
    prefs().set_int(K::Score, 500);
    prefs().set_int(K::HighScore, 400);
    open_mission();
    panel().AchievementChecker();
    EXPECT_EQ(prefs().get_int(K::HighScore, -1), 500);
    EXPECT_EQ(prefs().get_int(K::Points, -1), 500);
    EXPECT_TRUE(prefs().has_key(K::AcheivedScoreCounter));
    EXPECT_TRUE(prefs().has_key(K::AcheivedLevelCounter));
    // The points are a running total, so a second call adds the same 500 again. The pass must run
    // only once per win.
    panel().AchievementChecker();
    EXPECT_EQ(prefs().get_int(K::Points, -1), 1000);

    // With 900 saved, the score of 500 is no record and must not overwrite it.
    prefs().set_int(K::HighScore, 900);
    panel().AchievementChecker();
    EXPECT_EQ(prefs().get_int(K::HighScore, -1), 900);
}

TEST_F(Results, AWinThroughTheBombBooksTheRunsScoreIntoTheResults) {
    prefs().set_int(K::First_Time, 1);
    start(2);
    run_for(0.7);
    // The list is taken once, so the two kills fall on two different soldiers. At 20 each they
    // make the 40 expected below as score, high score, points and gold alike.
    const auto alive = soldiers();
    kill(*alive[0]);
    kill(*alive[1]);
    Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
    run_for(7.2);
    EXPECT_EQ(prefs().get_int(K::Score, -1), 40);
    EXPECT_EQ(prefs().get_int(K::HighScore, -1), 40);
    EXPECT_EQ(prefs().get_int(K::Points, -1), 40);
    EXPECT_EQ(prefs().get_int(K::Gold, -1), 40);
}

// The achievements count the gold with the reward in it: 1,400 and the 260 of a win without
// kills pass the first step at 1,500.
TEST_F(Results, TheScoreAchievementCountsTheRewardJustPaid) {
    prefs().set_int(K::First_Time, 1);
    prefs().set_int(K::Gold, 1400);
    start();
    Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
    run_for(7.2);
    ASSERT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_EQ(prefs().get_int(K::Gold, -1), 1660);
    // 1,400 alone would leave the counter at 0, so the reward has to be paid before the
    // achievements are counted.
    EXPECT_EQ(prefs().get_int(K::AcheivedScoreCounter, -1), 1);
}

// Points saturate at the top of their range instead of wrapping round to a negative number, on
// the completion panel and on the older results screen.
TEST_F(Results, PointsStopAtTheTopOfTheirRange) {
    for (const bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "completion panel" : "older results screen");
        prefs().set_int(K::First_Time, 1);
        // Ten below the maximum, so the 40 points that either path adds would pass it by 30.
        prefs().set_int(K::Points, std::numeric_limits<int>::max() - 10);
        if (newer) {
            start(2);
            run_for(0.7);
            const auto alive = soldiers();
            kill(*alive[0]);
            kill(*alive[1]);
            Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
            run_for(7.2);
            ASSERT_TRUE(shown("Canvas/CompletePanel"));
        } else {
            // No run is started on this path, so the 40 that two kills would earn is saved by
            // hand.
            prefs().set_int(K::Score, 40);
            open_mission();
            show_results_screen();
        }
        EXPECT_EQ(prefs().get_int(K::Points, -1), std::numeric_limits<int>::max());
    }
}

TEST_F(Results, TheOlderScreenAfterAFailureHidesNextAndUnlocksNothing) {
    prefs().set_int(K::missionComplete, 0);
    prefs().set_int(K::currentLevel, 3);
    // Region 2 is marked as the one played from, so the failure alone is what keeps its progress
    // at 3.
    prefs().set_int(K::isFromStage(2), 1);
    prefs().set_int(K::unloackedLevelsStage(2), 3);
    open_mission();
    show_results_screen();
    EXPECT_TRUE(shown("Canvas/ResultsScreen/MissionFailed"));
    EXPECT_FALSE(shown("Canvas/ResultsScreen/MissionComplete"));
    EXPECT_FALSE(shown("Canvas/ResultsScreen/Next"));
    EXPECT_EQ(prefs().get_int(K::unloackedLevelsStage(2), -1), 3);
    EXPECT_EQ(prefs().get_int(K::currentLevel, -1), 3);
    // "Score" absent: no marker, no badge, points created as 0.
    EXPECT_FALSE(shown("Canvas/ResultsScreen/NewHighScore"));
    EXPECT_FALSE(shown("Canvas/ResultsScreen/ScoreBadge"));
    EXPECT_EQ(prefs().get_int(K::Points, -1), 0);
}

TEST_F(Results, TheOlderScreenAfterAWinAdvancesTheRegionItWasPlayedFrom) {
    prefs().set_int(K::missionComplete, 1);
    prefs().set_int(K::currentLevel, 4);
    prefs().set_int(K::isFromStage(2), 1);
    // Regions 2 and 3 start level at 4, but only region 2 is marked as played from, so only it may
    // move to 5.
    prefs().set_int(K::unloackedLevelsStage(2), 4);
    prefs().set_int(K::unloackedLevelsStage(3), 4);
    prefs().set_int(K::Score, 2100);
    prefs().set_int(K::HighScore, 2000);
    open_mission();
    GameController::isFromGamePlay = true;
    show_results_screen();
    EXPECT_TRUE(shown("Canvas/ResultsScreen/MissionComplete"));
    EXPECT_EQ(prefs().get_int(K::unloackedLevelsStage(2), -1), 5);
    EXPECT_EQ(prefs().get_int(K::unloackedLevelsStage(3), -1), 4) << "not played from region 3";
    EXPECT_TRUE(shown("Canvas/ResultsScreen/Next"));
    EXPECT_EQ(prefs().get_int(K::currentLevel, -1), 5);
    EXPECT_FALSE(GameController::isFromGamePlay);
    EXPECT_TRUE(shown("Canvas/ResultsScreen/NewHighScore"));
    EXPECT_EQ(prefs().get_int(K::HighScore, -1), 2100);
    EXPECT_EQ(text("Canvas/ResultsScreen/ScoreValue"), "2100");
    // Score 2100 climbs two badges; region 2's five levels earn the first level badge.
    EXPECT_EQ(text("Canvas/ResultsScreen/ScoreBadge/Text"), "2000");
    EXPECT_EQ(prefs().get_int(K::AcheivedScoreCounter, -1), 2);
    // Four open levels earn no badge, so this one depends on the win raising region 2 to 5 before
    // the badges are counted.
    EXPECT_EQ(text("Canvas/ResultsScreen/LevelBadge/Text"), "5");
    EXPECT_EQ(prefs().get_int(K::AcheivedLevelCounter, -1), 1);
    EXPECT_EQ(prefs().get_int(K::Points, -1), 2100);
}

TEST_F(Results, TheOlderLevelBadgesTable) {
    struct Case {
        int best;
        int counter_before;
        int counter_after;
        const char* badge;
    };
    // The badge shows the highest step newly climbed: 20 from a counter of 0 climbs four steps but
    // reads only "20". With 12 the counter of 3 is already ahead, so nothing changes and the text
    // stays empty.
    const Case cases[] = {
        {4, 0, 0, ""}, {5, 0, 1, "5"}, {20, 0, 4, "20"}, {15, 2, 3, "15"}, {12, 3, 3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        prefs().set_int(K::unloackedLevelsStage(3), c.best);
        prefs().set_int(K::AcheivedLevelCounter, c.counter_before);
        open_mission();
        world.find_first<GameOverController>(true)->levelAcheivements();
        EXPECT_EQ(prefs().get_int(K::AcheivedLevelCounter, -1), c.counter_after);
        EXPECT_EQ(text("Canvas/ResultsScreen/LevelBadge/Text"), c.badge);
    }
}

TEST_F(Results, ARunTheLegacyMenuOpenedEndsOnTheOlderScreenInPlaceOfTheNewerPanels) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        prefs().set_int(K::First_Time, 1);
        prefs().set_int(K::currentLevel, 1);
        prefs().set_int(K::isFromStage(1), 1);
        prefs().set_int(K::unloackedLevelsStage(1), 1);
        // Points add up from run to run; without this reset the loss would end at 40 instead of
        // 20.
        prefs().set_int(K::Points, 0);
        Game_Controller::Instance().isFromLegacyMenu = true;
        start();
        run_for(0.7);
        kill(*soldiers()[0]);
        auto& canvas = *Game_Controller::Instance().ref_GamePlayCanvas;
        win ? canvas.GameCompleted() : canvas.GameFailed();
        // A win needs its seven seconds, while a failure is on screen within 0.3.
        run_for(win ? 7.1 : 0.3);

        EXPECT_TRUE(shown("Canvas/ResultsScreen"));
        EXPECT_FALSE(shown("Canvas/CompletePanel"));
        EXPECT_FALSE(shown("Canvas/FailedPanel"));
        EXPECT_EQ(world.time_scale(), 0.0f);
        EXPECT_TRUE(shown(win ? "Canvas/ResultsScreen/MissionComplete"
                              : "Canvas/ResultsScreen/MissionFailed"));
        EXPECT_EQ(shown("Canvas/ResultsScreen/Next"), win);
        EXPECT_EQ(text("Canvas/ResultsScreen/ScoreValue"), "20");
        // The legacy progress and points are booked; the newer reward and unlock are not.
        EXPECT_EQ(prefs().get_int(K::Points, -1), 20);
        EXPECT_EQ(prefs().get_int(K::currentLevel, -1), win ? 2 : 1);
        EXPECT_EQ(prefs().get_int(K::unloackedLevelsStage(1), -1), win ? 2 : 1);
        EXPECT_FALSE(prefs().has_key(K::Gold));
        EXPECT_FALSE(prefs().has_key(K::Mission_Levels(1)));

        // Stopped behind the screen: no second ending, the run's clock stands still.
        const int deaths = GameController::enemyDeathCounter;
        // Longer than either ending's delay, so a second ending still waiting would show up here
        // if the clock were running.
        run_for(10);
        EXPECT_EQ(GameController::enemyDeathCounter, deaths);
        EXPECT_FALSE(shown("Canvas/CompletePanel"));
        EXPECT_FALSE(shown("Canvas/FailedPanel"));
    }
}

TEST_F(Results, ARunTheNewerMenuOpenedKeepsTheNewerPanels) {
    // Starts from the opposite value, so the false checked below proves that the newer menu's path
    // clears the flag.
    Game_Controller::Instance().isFromLegacyMenu = true;
    open("Main_MenuS");
    run_frames(1);
    for (const char* button : {"Canvas/MainMenu/Play", "Canvas/MissionSelection/Mission1",
                               "Canvas/LevelSelection/Level1", "Canvas/LevelSelection/Next"}) {
        ASSERT_TRUE(click(button)) << button;
        // Each button acts a moment after its click, and the next one can be clicked only when its
        // screen is up.
        run_for(0.2);
    }
    // The last click only starts the loading; the mission scene opens within this wait.
    run_for(2.2);
    ASSERT_EQ(world.scene_name(), "GamePlayRegion01");
    EXPECT_FALSE(Game_Controller::Instance().isFromLegacyMenu);
    ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
    run_frames(1);
    Game_Controller::Instance().ref_GamePlayCanvas->GameFailed();
    run_for(0.3);
    EXPECT_TRUE(shown("Canvas/FailedPanel"));
    EXPECT_FALSE(shown("Canvas/ResultsScreen"));
}

TEST_F(Results, TheOlderScreensButtonsLeaveForTheLegacyScenes) {
    open_mission();
    show_results_screen();
    world.find_first<GameOverController>()->mainMenuMethod();
    run_frames(1);
    // The older screen goes back to "Menu", not to the newer "Main_MenuS".
    EXPECT_EQ(world.scene_name(), "Menu");
    EXPECT_TRUE(log().contains("level failed ads"));
}

}  // namespace
}  // namespace lf::test
