#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "tests/support/raw_db.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

constexpr int keys_per_frame = 64;

std::string key(int i) {
    return "a" + std::to_string(i);
}

// One frame of a child: a set of related values that must land together.
void write_frame(Prefs& prefs, int frame) {
    for (int i = 0; i < keys_per_frame; ++i) prefs.set_int(key(i), frame);
    prefs.set_float("half", static_cast<float>(frame) / 2);
    prefs.set_string("label", "frame " + std::to_string(frame));
    prefs.set_int("counter", frame);
}

// Runs frames forever, sending one byte after each commit returns; ends only by SIGKILL.
[[noreturn]] void run_child(const std::string& path, int report_fd) {
    try {
        Prefs prefs = Prefs::open(path);
        for (int frame = prefs.get_int("counter") + 1;; ++frame) {
            write_frame(prefs, frame);
            prefs.commit();
            const char byte = 1;
            if (write(report_fd, &byte, 1) != 1) _exit(4);
        }
    } catch (...) {
        _exit(3);
    }
}

std::string integrity_of(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "could not open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefsCrash, KilledWriterLeavesWholeFramesOnly) {
    std::string dir_pattern = (fs::temp_directory_path() / "lf_prefs_crash_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_pattern.data()), nullptr);
    const fs::path dir = dir_pattern;
    const std::string path = (dir / "save.db").string();

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> frames_before_kill(1, 25);
    constexpr int trials = 100;
    int committed = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            run_child(path, report[1]);
        }
        close(report[1]);
        // The child keeps writing while we read, so the kill lands at a varying point of a
        // later frame: between frames, among the row writes, or inside COMMIT.
        const int wait_for = frames_before_kill(random);
        int reported = 0;
        char byte;
        while (reported < wait_for && read(report[0], &byte, 1) == 1) ++reported;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);
        ASSERT_EQ(reported, wait_for) << "child stopped early, exit " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        committed += reported;

        std::string message;
        Prefs prefs = Prefs::open(path, &message);
        ASSERT_EQ(message, "");
        const int frame = prefs.get_int("counter");
        // Every commit the child saw return must be there.
        ASSERT_GE(frame, committed);
        committed = frame;
        for (int i = 0; i < keys_per_frame; ++i) ASSERT_EQ(prefs.get_int(key(i)), frame) << key(i);
        ASSERT_EQ(prefs.get_float("half"), static_cast<float>(frame) / 2);
        ASSERT_EQ(prefs.get_string("label"), "frame " + std::to_string(frame));
        ASSERT_EQ(integrity_of(path), "ok");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save with two good rows and a bad one, whose last commit is still in its WAL, as a game
// that was killed leaves it.
void make_damaged_save(const std::string& path) {
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_int("Coins", 120);
        prefs.commit();
    }
    test::RawDb db(path);
    db.keep_journal_at_close();
    db.exec("INSERT INTO prefs VALUES('Name', 2, 'Kim'), ('Gold', 0, 'lots')");
}

// The steps of a repair, as a child that runs one whole reports them.
std::vector<std::string> repair_steps(const std::string& path) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        Prefs::open(path, nullptr, [&](std::string_view step) {
            const std::string line = std::string(step) + "\n";
            if (write(report[1], line.data(), line.size()) < 0) _exit(4);
        });
        _exit(0);
    }
    close(report[1]);
    std::string all;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof(buffer))) > 0;) all.append(buffer, n);
    close(report[0]);
    waitpid(child, nullptr, 0);
    std::vector<std::string> steps;
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        steps.push_back(all.substr(at, end - at));
    return steps;
}

// A repair killed at each of its steps loses nothing: the next start finds either the damaged
// file, which it repairs again, or the complete fresh save, and the damaged file is kept once.
TEST(PrefsCrash, ARepairKilledAtAnyStepLosesNoReadableValue) {
    std::vector<std::string> steps;
    {
        test::TempDir dir;
        make_damaged_save(dir.file("save.db"));
        steps = repair_steps(dir.file("save.db"));
    }
    ASSERT_GE(steps.size(), 8u);
    for (std::size_t kill_at = 0; kill_at < steps.size(); ++kill_at) {
        SCOPED_TRACE("killed after: " + steps[kill_at]);
        test::TempDir dir;
        const std::string path = dir.file("save.db");
        make_damaged_save(path);
        const std::string old_file = bytes_of(path);
        const std::string old_wal = bytes_of(path + "-wal");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t reached = 0;
            Prefs::open(path, nullptr, [&](std::string_view) {
                if (reached++ == kill_at) raise(SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::string message;
        {
            Prefs prefs = Prefs::open(path, &message);
            EXPECT_EQ(prefs.get_int("Coins"), 120) << message;
            EXPECT_EQ(prefs.get_string("Name"), "Kim") << message;
            EXPECT_FALSE(prefs.has_key("Gold"));
        }
        // Killed once the repair was done, the start has nothing left to say.
        EXPECT_EQ(message.empty(), kill_at + 1 == steps.size()) << message;
        std::cout << "kill point " << kill_at + 1 << " (" << steps[kill_at] << "): " << message
                  << "\n";
        EXPECT_EQ(integrity_of(path), "ok");
        EXPECT_TRUE(bytes_of(path + ".damaged-1") == old_file) << "the damaged file, as it was";
        EXPECT_TRUE(bytes_of(path + ".damaged-1-wal") == old_wal) << "with its journal";
        EXPECT_FALSE(fs::exists(path + ".damaged-2")) << "kept once";
        EXPECT_FALSE(fs::exists(path + ".repaired-1"));
        EXPECT_FALSE(fs::exists(path + ".repairing"));
        EXPECT_EQ(Prefs::open(path).get_int("Coins"), 120) << "in the file, not only in memory";
    }
}

// What the repair of an older build left when it was killed: the damaged file moved aside and an
// empty save in its place. The start says so.
TEST(PrefsCrash, AnEmptySaveBesideADamagedFileThatHoldsValuesIsReported) {
    test::TempDir dir;
    const std::string path = dir.file("save.db");
    make_damaged_save(path);
    fs::rename(path, path + ".damaged-1");
    fs::rename(path + "-wal", path + ".damaged-1-wal");
    std::error_code ec;
    fs::remove(path + "-shm", ec);
    Prefs::open(path).commit();
    std::string message;
    Prefs::open(path, &message);
    EXPECT_EQ(message, "save file " + path + " holds nothing, but " + path +
                           ".damaged-1, moved aside as damaged, holds 2 readable values: a "
                           "repair may have been cut short before it carried them over");
}

}  // namespace
}  // namespace lf
