/*
 * Exercises the game-wide controller: how its single instance comes into being and outlives
 * scenes, how menu screens and the sound manager register with it, and how winning levels moves
 * the saved progress. Tests either open the menu scene, so that real screens supply the mission
 * and level counts, or set totalMissions and totalLevels directly and need no scene. Progress
 * lives in the preferences under one key per mission plus UnlockedMissions, while the current
 * selection lives in the instance. Tests therefore seed the preferences, set the selection, call
 * an unlock method and read the keys back.
 */
#include "game/core/Game_Controller.h"

#include <gtest/gtest.h>

#include "game/audio/Sound_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/Level_SelectionUI.h"
#include "game/menu/Mission_SelectionUI.h"
#include "game/menu/UIScreens.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

class GameControllerTest : public WorldTest {};

TEST_F(GameControllerTest, FirstReadCreatesTheHolderOnceAndLaterReadsReturnTheSameInstance) {
    // Must run before the first Instance call, since that call is what creates the holder object.
    EXPECT_EQ(world.find("-SingletonManager"), nullptr);
    Game_Controller& first = Game_Controller::Instance();
    Game_Controller& second = Game_Controller::Instance();
    EXPECT_EQ(&first, &second);

    lf::GameObject* holder = world.find("-SingletonManager");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(&first.game_object(), holder);
    EXPECT_EQ(holder->get_components<Game_Controller>().size(), 1u);
    int holders = 0;
    // Counts by name over all objects, because find returns one object and would not reveal a
    // second holder.
    world.each_object([&](lf::GameObject& o) { holders += o.name() == "-SingletonManager"; });
    EXPECT_EQ(holders, 1);
}

TEST_F(GameControllerTest, SelectionStartsAtMissionOneLevelOne) {
    EXPECT_EQ(Game_Controller::Instance().selected_Mission, 1);
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
}

TEST_F(GameControllerTest, TheInstanceAndItsSelectionSurviveSceneLoads) {
    open("Main_MenuS");
    Game_Controller& game = Game_Controller::Instance();
    game.selected_Mission = 3;
    world.load_scene("test/game_Mission");
    // The scene name is checked after these frames, so the assertions below really run in the new
    // scene and not in the menu that was left.
    run_frames(2);
    ASSERT_EQ(world.scene_name(), "test/game_Mission");
    EXPECT_EQ(&Game_Controller::Instance(), &game);
    EXPECT_EQ(Game_Controller::Instance().selected_Mission, 3);
}

TEST_F(GameControllerTest,
       ADuplicateSoundManagerInAReloadedSceneRemovesItselfAndTheFirstStaysRegistered) {
    open("Main_MenuS");
    Sound_Controller* first = Game_Controller::Instance().ref_soundController.get();
    ASSERT_NE(first, nullptr);

    // Loading the same scene again brings a second sound manager while the first has survived. The
    // newcomer has to give way: if it replaced the registered one, references held since the first
    // load would change under their users.
    world.load_scene("Main_MenuS");
    run_frames(2);

    EXPECT_EQ(Game_Controller::Instance().ref_soundController.get(), first);
    EXPECT_EQ(world.find_all<Sound_Controller>().size(), 1u);
    EXPECT_TRUE(first->game_object().survives_loads());
}

TEST_F(GameControllerTest, SelectionCountsStayReadableAfterTheMenuIsGone) {
    open("Main_MenuS");
    // The selection screens register when they first become active, so both must be shown before
    // their counts can be read.
    world.find_path("Canvas/MissionSelection")->set_active(true);
    world.find_path("Canvas/LevelSelection")->set_active(true);
    Game_Controller& game = Game_Controller::Instance();
    EXPECT_EQ(game.getTotalMissions(), 7);
    EXPECT_EQ(game.getTotalLevels(), 25);

    world.load_scene("test/game_Mission");
    run_frames(2);

    // A reference to a destroyed screen is no longer alive but still counts as assigned. The two
    // states differ, and the counts of 25 and 7 must survive the screen that supplied them.
    EXPECT_FALSE(game.ref_Level_SelectionUI.alive());
    EXPECT_TRUE(game.ref_Level_SelectionUI.assigned());
    EXPECT_EQ(game.getTotalLevels(), 25);
    EXPECT_EQ(game.getTotalMissions(), 7);
}

TEST_F(GameControllerTest, ScreensRegisterWhenTheyFirstBecomeActive) {
    open("Main_MenuS");
    Game_Controller& game = Game_Controller::Instance();
    EXPECT_TRUE(game.ref_UIScreens.alive());
    // Opening the scene is not enough for an inactive screen: the reference stays unassigned until
    // the object is activated.
    EXPECT_FALSE(game.ref_Mission_SelectionUI.assigned());
    world.find_path("Canvas/MissionSelection")->set_active(true);
    EXPECT_TRUE(game.ref_Mission_SelectionUI.alive());
}

// Progression with five missions of ten levels, the completion panel calling unlockNextLevel
// twice for each won level.
struct ProgressionCase {
    const char* name;
    // Written to the preferences before the calls; an empty list stands for a fresh save.
    std::vector<std::pair<std::string, int>> saved;
    int mission;
    int level;
    std::vector<std::pair<std::string, int>> expected;  // -1: key stays absent
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ProgressionCase& c, std::ostream* out) {
    *out << c.name;
}

class Progression : public WorldTest, public ::testing::WithParamInterface<ProgressionCase> {};

TEST_P(Progression, WinningALevelOpensWhatTheRulesSay) {
    const ProgressionCase& c = GetParam();
    Game_Controller& game = Game_Controller::Instance();
    // Set by hand so that the rules run without a menu scene, with mission and level limits that
    // differ from each other.
    game.totalMissions = 5;
    game.totalLevels = 10;
    for (const auto& [key, value] : c.saved) prefs().set_int(key, value);
    game.selected_Mission = c.mission;
    game.selected_Level = c.level;

    game.unlockNextLevel();
    game.unlockNextLevel();

    for (const auto& [key, value] : c.expected) {
        // Tests for absence rather than for a value, so a key written needlessly, even as 0, fails
        // the case.
        if (value < 0) {
            EXPECT_FALSE(prefs().has_key(key)) << key;
        } else {
            // The fallback of -99 matches no expected value, so a missing key cannot pass as a
            // stored one.
            EXPECT_EQ(prefs().get_int(key, -99), value) << key;
        }
    }
}

// The cases cover the edges of the two calls. On a fresh save, winning level 1 stores 2, and the
// second call must not go on to 3, because level 1 is then below the highest open level. Winning
// level 5 of mission 1 with 5 open ends with mission 2 open and level 6 open. A last level opens a
// mission only when it belongs to the newest one: with two missions open, level 10 of mission 2
// raises the count to 3, but with four open it stays at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progression,
    ::testing::Values(
        ProgressionCase{
            "FreshSaveLevelOne", {}, 1, 1, {{"Mission1Levels", 2}, {"UnlockedMissions", -1}}},
        ProgressionCase{"LevelFiveOpensTheNextMissionThenTheLevel",
                        {{"Mission1Levels", 5}},
                        1,
                        5,
                        {{"UnlockedMissions", 2}, {"Mission1Levels", 6}}},
        ProgressionCase{"LevelFiveOfTheLastMissionOnlyAdvancesTheLevel",
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 5}},
                        5,
                        5,
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 6}}},
        ProgressionCase{"LastLevelOfTheLastMissionStoresTheLevelCountAgain",
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 10}},
                        5,
                        10,
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 10}}},
        ProgressionCase{"ALevelBelowTheHighestOpenChangesNothing",
                        {{"Mission1Levels", 7}},
                        1,
                        3,
                        {{"Mission1Levels", 7}, {"UnlockedMissions", -1}}},
        ProgressionCase{"LastLevelOfAnOlderMissionOpensNoMission",
                        {{"UnlockedMissions", 4}, {"Mission2Levels", 10}},
                        2,
                        10,
                        {{"UnlockedMissions", 4}, {"Mission2Levels", 10}}},
        ProgressionCase{"LastLevelOfTheNewestMissionOpensTheNextOne",
                        {{"UnlockedMissions", 2}, {"Mission2Levels", 10}},
                        2,
                        10,
                        {{"UnlockedMissions", 3}, {"Mission2Levels", 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, OpeningAMissionIsCappedAtTheMissionCount) {
    Game_Controller& game = Game_Controller::Instance();
    game.totalMissions = 5;
    // Already at the limit of 5, so the step to a sixth mission must be dropped.
    prefs().set_int("UnlockedMissions", 5);
    game.unlockNextMission();
    EXPECT_EQ(prefs().get_int("UnlockedMissions"), 5);

    // Naming a mission directly bypasses that cap: 9 is stored and read back although
    // totalMissions is 5.
    game.unlockMissionNO(9);
    EXPECT_EQ(game.getAailableMissions(), 9);
}

TEST_F(GameControllerTest, WithoutARegisteredMissionSelectionNoMissionIsLocked) {
    Game_Controller& game = Game_Controller::Instance();
    // No menu scene is open and totalMissions is left as it started, so there is no count that
    // would permit a fourth mission and the stored 3 stays.
    prefs().set_int("UnlockedMissions", 3);
    game.unlockNextMission();
    EXPECT_EQ(game.getAailableMissions(), 3);
}

TEST_F(GameControllerTest, WithFiveLevelsTheLevelFiveAndLastLevelRulesCoincide) {
    Game_Controller& game = Game_Controller::Instance();
    game.totalMissions = 5;
    game.totalLevels = 5;
    prefs().set_int("Mission1Levels", 5);
    // The mission is left at its starting value of 1, which is why Mission1Levels is the key that
    // counts here.
    game.selected_Level = 5;

    // Level 5 is both the level that opens a mission and the last one. The first call opens
    // mission 2 and leaves the level count at 5; the second has no sixth level to open, so the
    // count stays put and the selection does too.
    game.unlockNextLevel();
    EXPECT_EQ(prefs().get_int("UnlockedMissions"), 2);
    EXPECT_EQ(prefs().get_int("Mission1Levels"), 5);

    game.unlockNextLevel();
    EXPECT_EQ(prefs().get_int("Mission1Levels"), 5);
    EXPECT_EQ(game.selected_Level, 5);
}

TEST_F(GameControllerTest, AvailableLevelsAreCappedByTheLevelCountButMissionsAreNot) {
    Game_Controller& game = Game_Controller::Instance();
    game.totalLevels = 10;
    game.selected_Mission = 2;
    // The stored 14 is cut to 10 when read as available levels, while the stored mission count of
    // 8 is returned as it is.
    prefs().set_int("Mission2Levels", 14);
    prefs().set_int("UnlockedMissions", 8);
    EXPECT_EQ(game.getAvailableLevels(), 10);
    EXPECT_EQ(game.getAailableMissions(), 8);
}

TEST_F(GameControllerTest, UnlockNextLevelWritesItsDebugLines) {
    Game_Controller& game = Game_Controller::Instance();
    game.totalMissions = 5;
    game.totalLevels = 10;
    game.unlockNextLevel();
    // The text is matched exactly, including its spelling and the missing separators, so tidying
    // the message breaks this test.
    EXPECT_TRUE(log().contains(" SELECTED LEVEL IS 1Total Level1"));
    EXPECT_TRUE(
        log().contains("selected_Level1getTotalLevels10selected_Mission1avaialbe "
                       "Missions1selected_Mission1Get Total MIssion5"));
}

}  // namespace
