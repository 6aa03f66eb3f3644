/*
 * Opens the achievements and leaderboard panels from the top bar and compares their labels with
 * saved counters and reported scores. The data is written while the menu is already open, so the
 * panels have to pick it up when they are shown.
 */
#include <gtest/gtest.h>

#include "kits/leaderboard/leaderboard.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

using RecordsPanels = lf::test::MenuTest;

TEST_F(RecordsPanels, AchievementsListsTheSavedCountersAndClosesOnBack) {
    prefs().set_int("HighScore", 2750);
    prefs().set_int("AcheivedScoreCounter", 2);
    prefs().set_int("AcheivedLevelCounter", 1);
    tap("Canvas/TopBar/Achivements");
    ASSERT_TRUE(shown("Canvas/Achievements"));
    EXPECT_EQ(text_at("Canvas/Achievements/HighScore"), "High score: 2750");
    EXPECT_EQ(text_at("Canvas/Achievements/ScoreAchievements"), "Score achievements: 2 of 5");
    EXPECT_EQ(text_at("Canvas/Achievements/LevelAchievements"), "Level achievements: 1 of 4");
    tap("Canvas/Achievements/Back");
    EXPECT_FALSE(shown("Canvas/Achievements"));
}

TEST_F(RecordsPanels, LeaderboardListsTheReportsBestFirstOrSaysThereAreNone) {
    tap("Canvas/TopBar/LeaderBoard");
    ASSERT_TRUE(shown("Canvas/Leaderboard"));
    EXPECT_EQ(text_at("Canvas/Leaderboard/Empty"), "No scores reported yet");
    EXPECT_EQ(text_at("Canvas/Leaderboard/Row1"), "");
    tap("Canvas/Leaderboard/Back");
    EXPECT_FALSE(shown("Canvas/Leaderboard"));

    auto& board = world.service<lf::leaderboard::Leaderboard>();
    board.report_score("lastfuse_high_score", 900);
    // The lower score is reported first, so the order of the rows must come from sorting and not
    // from the order of arrival.
    board.report_score("lastfuse_high_score", 1800);
    run_frames(1);
    tap("Canvas/TopBar/LeaderBoard");
    EXPECT_EQ(text_at("Canvas/Leaderboard/Empty"), "");
    // rfind with position 0 tests for a prefix; whatever follows the score in the row is left
    // unchecked.
    EXPECT_EQ(text_at("Canvas/Leaderboard/Row1").rfind("1.  1800   ", 0), 0u)
        << text_at("Canvas/Leaderboard/Row1");
    EXPECT_EQ(text_at("Canvas/Leaderboard/Row2").rfind("2.  900   ", 0), 0u);
    EXPECT_EQ(text_at("Canvas/Leaderboard/Row3"), "");
}

}  // namespace
