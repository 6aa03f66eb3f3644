#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/store/prefs.h"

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

}  // namespace
}  // namespace lf
