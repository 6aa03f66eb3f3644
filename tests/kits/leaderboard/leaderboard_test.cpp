// Score reports: kept in the save file's own table, listed best first by `lastfuse leaderboard`,
// readable with sqlite3.
#include "kits/leaderboard/leaderboard.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "kits/ads/stand_in.h"
#include "tests/support/raw_db.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using leaderboard::Leaderboard;

// Runs the built program through the shell and returns its output with stderr merged in. The
// arguments reach the shell as written, so callers quote their paths. Status is the exit code, or
// -1 when the program could not be started or did not exit normally.
std::string run_lastfuse(const std::string& arguments, int* status) {
    const std::string command = std::string("'") + LASTFUSE_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    // An int keeps EOF distinct from a 0xFF byte, and a null pipe skips the loop and leaves the
    // output empty.
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) out += static_cast<char>(c);
    // pclose waits for the program and returns a wait status, which still has to be unpacked into
    // an exit code.
    const int raw = pipe ? ::pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(LeaderboardTest, AReportedScoreIsReadBackByTheCommandAndBySqlite) {
    TempDir dir;
    const std::string save = dir.file("save.db");
    {
        // The world lives only in this inner block, so the command and the raw database reader
        // below see what reached the file, not what the session held.
        auto world = make_world({.save = save});
        // A fixed clock makes the date printed by the command predictable.
        world->platform().clock.set(*DateTime::parse_iso("2026-12-24 10:15:30"));
        auto& board = world->service<Leaderboard>();
        bool kept = false;
        board.report_score("lastfuse_high_score", 1200, [&](bool k) { kept = k; });
        board.report_score("lastfuse_high_score", 4500);
        world->step(1.0 / 60);
        EXPECT_TRUE(kept);
        EXPECT_EQ(world->service<ads::StandIn>().requests(),
                  (std::vector<std::string>{"leaderboard_report lastfuse_high_score 1200",
                                            "leaderboard_report lastfuse_high_score 4500"}));
    }
    int status = -1;
    // The score reported second is listed first, because the command ranks by score and not by
    // time of report.
    EXPECT_EQ(run_lastfuse("leaderboard --save '" + save + "'", &status),
              "1. lastfuse_high_score 4500 2026-12-24 10:15:30\n"
              "2. lastfuse_high_score 1200 2026-12-24 10:15:30\n");
    EXPECT_EQ(status, 0);
    RawDb db(save);
    // The query sorts ascending, so the order here is the reverse of the command's.
    EXPECT_EQ(db.column("SELECT board || ' ' || score FROM leaderboard ORDER BY score"),
              (std::vector<std::string>{"lastfuse_high_score 1200", "lastfuse_high_score 4500"}));
}

TEST(LeaderboardTest, TheCommandTellsASaveWithoutReportsFromNoSaveAtAll) {
    TempDir dir;
    const std::string save = dir.file("save.db");
    // The returned world is dropped at once; what stays behind is a save file with no reports in
    // it.
    make_world({.save = save});
    int status = -1;
    EXPECT_EQ(run_lastfuse("leaderboard --save '" + save + "'", &status), "no scores reported\n");
    EXPECT_EQ(status, 0);
    // A path without a file is an error with status 1, while an empty table is a normal answer
    // with status 0.
    EXPECT_EQ(run_lastfuse("leaderboard --save '" + dir.file("none.db") + "'", &status),
              dir.file("none.db") + ": no save file here\n");
    EXPECT_EQ(status, 1);
}

TEST(LeaderboardTest, AReadOnlySaveKeepsReportsForTheSessionAndLeavesTheFolderAsItIs) {
    TempDir dir;
    const std::string save = dir.file("saves/save.db");
    // The superuser is not held back by permission bits, so the body needs an unprivileged user
    // for the folder to be really read-only.
    as_unprivileged(dir.path(), [&] {
        // The save has to exist before the folder loses its write permission, as it could not be
        // created afterwards.
        make_world({.save = save});
        // Read and execute let files be listed and opened, but without write no new one can be
        // made beside the save.
        std::filesystem::permissions(dir.file("saves"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        auto world = make_world({.save = save});
        ASSERT_TRUE(world->prefs().read_only());
        auto& board = world->service<Leaderboard>();
        board.report_score("lastfuse_high_score", 700);
        world->step(1.0 / 60);
        ASSERT_EQ(board.scores().size(), 1u);
        EXPECT_EQ(board.scores()[0].score, 700);
        for (const auto& line : world->log().lines()) {
            EXPECT_EQ(line.text.find("leaderboard"), std::string::npos) << line.text;
        }
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("saves")))
            files.push_back(entry.path().filename().string());
        // The save must be alone in the folder, with no journal or other side file next to it.
        EXPECT_EQ(files, std::vector<std::string>{"save.db"});
    });
}

// GoogleTest wants one fixture class per suite, and LeaderboardTest is already used with plain
// TEST, so the tests that need a world get a suite of their own.
class MemoryLeaderboardTest : public WorldTest {};

TEST_F(MemoryLeaderboardTest, AnInMemorySaveKeepsReportsBestFirst) {
    auto& board = world.service<Leaderboard>();
    board.report_score("a", 10);
    board.report_score("a", 30);
    board.report_score("b", 30);
    const auto scores = board.scores();
    ASSERT_EQ(scores.size(), 3u);
    // Ranking runs across boards: 30 on "a" and 30 on "b" both come before 10 on "a", and of the
    // equal scores the one reported first leads.
    EXPECT_EQ(scores[0].board + std::to_string(scores[0].score), "a30");
    EXPECT_EQ(scores[1].board + std::to_string(scores[1].score), "b30");
    EXPECT_EQ(scores[2].score, 10);
}

}  // namespace
}  // namespace lf::test
