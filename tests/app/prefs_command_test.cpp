/*
 * Checks the save editor in two ways: in process through run_prefs_command with captured streams,
 * and as the built executable through the shell. What one side writes is read back by another,
 * such as the sqlite3 client, a raw database handle, Prefs or the list command, so a mistake
 * shared by writing and reading is harder to miss. The statuses follow one scheme: 0 for success,
 * 1 for a well-formed request that fails, 2 for a command line that makes no sense. The later
 * tests hold the other subcommands to the same scheme.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/store/prefs.h"
#include "tests/support/raw_db.h"
#include "tests/support/save_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

using test::write_bytes;

using test::RawDb;

// Output of a shell command line (test-built paths only).
std::string output_of(const std::string& command) {
    // Stays empty when the command cannot be started, and the exit status is dropped. Stderr is
    // captured only if the command line itself redirects it.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // Holds up to 255 characters and the terminator per read; a longer line arrives in pieces and
    // is joined again in the result.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
    return out;
}

TEST(PrefsCommand, TheExecutablesSaveReadsBackWithTheSqliteClient) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    ASSERT_EQ(
        std::system((std::string(LASTFUSE_BINARY) + " prefs set Gold int 250 --save '" + path + "'")
                        .c_str()),
        0);
    // Needs the sqlite3 client on the path. The line break in the expected text is the client's
    // own.
    EXPECT_EQ(output_of("sqlite3 '" + path + "' \"select value from prefs where key='Gold'\""),
              "250\n");
}

// ---- the save editor

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// Calls the command directly, with no shell between, so words with spaces or empty words need no
// quoting. The two streams are kept apart so that a test can tell a result from a message.
CommandResult run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run_prefs_command(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(PrefsCommand, SetWritesARowThatSqliteReads) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    const CommandResult result = run({"set", "Gold", "int", "250", "--save", path});
    ASSERT_EQ(result.status, 0) << result.err;
    RawDb raw(path);
    EXPECT_EQ(raw.column("select value from prefs where key='Gold'"),
              std::vector<std::string>{"250"});
    // The text "250" would pass the check above as well; typeof shows that the value is stored as
    // a number.
    EXPECT_EQ(raw.column("select typeof(value) from prefs where key='Gold'"),
              std::vector<std::string>{"integer"});
}

TEST(PrefsCommand, SetValidatesTheValueAgainstTheKind) {
    struct Case {
        std::vector<std::string> words;  // after "set", before --save
        int status;
        std::string stored;  // as `list` prints it; empty: nothing written
    };
    // The limits are tested on both sides: 2147483647 is the largest 32-bit int and is stored, one
    // more is refused. 1e39 is refused because a float ends near 3.4e38. A bad value gives 1,
    // while an unknown kind or a missing value gives 2.
    const std::vector<Case> cases{
        {{"Gold", "int", "-5"}, 0, "Gold int -5"},
        {{"Gold", "int", "2147483647"}, 0, "Gold int 2147483647"},
        {{"Gold", "int", "12x"}, 1, ""},
        {{"Gold", "int", "2147483648"}, 1, ""},
        {{"Gold", "int", ""}, 1, ""},
        {{"Gold", "int", "1.5"}, 1, ""},
        {{"Volume", "float", "0.1"}, 0, "Volume float 0.1"},
        {{"Volume", "float", "-2.5e3"}, 0, "Volume float -2500"},
        {{"Volume", "float", "1e39"}, 1, ""},
        {{"Volume", "float", "loud"}, 1, ""},
        {{"Name", "text", "Delta Team"}, 0, "Name text \"Delta Team\""},
        {{"Name", "bool", "1"}, 2, ""},
        {{"Name", "text"}, 2, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("save.db");
        std::vector<std::string> args{"set"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        args.insert(args.end(), {"--save", path});
        const CommandResult result = run(args);
        // The last case has only two words, so the third is looked at only if it is there.
        const std::string label = c.words[0] + " " + c.words[1] + " " +
                                  (c.words.size() > 2 ? "'" + c.words[2] + "'" : "(none)");
        EXPECT_EQ(result.status, c.status) << label << ": " << result.err;
        if (c.status != 0) {
            EXPECT_NE(result.err, "") << label;
        }
        // Lists after refused writes too, where the output must be empty. Here --save stands
        // before the subcommand, so that order is covered as well.
        const CommandResult listed = run({"--save", path, "list"});
        EXPECT_EQ(listed.out, c.stored.empty() ? "" : c.stored + "\n") << label;
    }
}

TEST(PrefsCommand, ListAndGetShowTheSave) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_int("Gold", 250);
        prefs.set_float("Volume", 0.75f);
        prefs.set_string("Name", "Echo");
        prefs.commit();
    }
    // Sorted by key, not by the kind of value. The block above ends first, so the save is
    // committed and closed before the command opens it.
    EXPECT_EQ(run({"list", "--save", path}).out,
              "Gold int 250\nName text Echo\nVolume float 0.75\n");
    const CommandResult got = run({"get", "Volume", "--save", path});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "0.75\n");

    const CommandResult absent = run({"get", "Silver", "--save", path});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("Silver"), std::string::npos) << absent.err;
}

// The folder "none" does not exist either. Listing a missing save succeeds with status 0, getting
// a key from it fails with 1, and neither may create the file or its folder.
TEST(PrefsCommand, ReadingAMissingSaveCreatesNothing) {
    TempDir dir;
    const std::string path = dir.file("none/save.db");
    EXPECT_EQ(run({"list", "--save", path}).status, 0);
    EXPECT_EQ(run({"get", "Gold", "--save", path}).status, 1);
    EXPECT_FALSE(fs::exists(dir.file("none")));
}

TEST(PrefsCommand, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"drop"}, {"get"}, {"list", "extra"}, {"list", "--save"}}) {
        const CommandResult result = run(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_NE(result.err, "") << testing::PrintToString(args);
    }
}

TEST(PrefsCommand, ReadingADamagedSaveFailsAndSaysWhereItWent) {
    for (const char* command : {"list", "get"}) {
        TempDir dir;
        const std::string path = dir.file("save.db");
        // 3000 equal bytes lack the header an SQLite file starts with, so the file cannot be
        // opened as a database.
        write_bytes(path, std::string(3000, '\x7f'));
        std::vector<std::string> args{command};
        // Get needs a key, while list refuses an extra word with status 2, which would hide the
        // failure being tested.
        if (std::string(command) == "get") args.push_back("Gold");
        args.insert(args.end(), {"--save", path});
        const CommandResult result = run(args);
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.out, "") << command;
        EXPECT_NE(result.err.find(path + ".damaged-1"), std::string::npos) << result.err;
    }
}

// Unlike reading, writing over a damaged save succeeds: the report still goes to stderr, but the
// status is 0 and the new value is found at the original path.
TEST(PrefsCommand, DamagedSaveIsReportedAndReplaced) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    write_bytes(path, std::string(3000, '\x7f'));
    const CommandResult result = run({"set", "Gold", "int", "1", "--save", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find(path + ".damaged-1"), std::string::npos) << result.err;
    EXPECT_EQ(Prefs::open(path).get_int("Gold"), 1);
}

TEST(PrefsCommand, AReadOnlySaveReadsAndRefusesToBeWritten) {
    TempDir dir;
    const std::string path = dir.file("saves/save.db");
    test::as_unprivileged(dir.path(), [&] {
        ASSERT_EQ(run({"set", "Gold", "int", "250", "--save", path}).status, 0);
        // Taken away only after the first write, which has to create the folder and the save. The
        // file's own permissions are not touched; SQLite needs to create its journal beside the
        // database, so a folder without write permission is enough to prevent writing.
        fs::permissions(dir.file("saves"), fs::perms::owner_read | fs::perms::owner_exec);

        const CommandResult listed = run({"list", "--save", path});
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(listed.out, "Gold int 250\n");
        EXPECT_EQ(listed.err, "");
        EXPECT_EQ(run({"get", "Gold", "--save", path}).out, "250\n");

        const CommandResult set = run({"set", "Gold", "int", "1", "--save", path});
        EXPECT_EQ(set.status, 1);
        EXPECT_EQ(set.err, "could not write save file " + path + ": it is read-only\n");
        // The refused write must leave the old value in place.
        EXPECT_EQ(run({"get", "Gold", "--save", path}).out, "250\n");
    });
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

int exit_status_of(const std::string& arguments) {
    const int raw =
        std::system((std::string(LASTFUSE_BINARY) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(CommandLine, UsageErrorsExitTwoAndFailuresOneOnEverySubcommand) {
    TempDir dir;
    const std::string save = "--save '" + dir.file("save.db") + "'";
    // The largest seed is 18446744073709551615, or 2^64 - 1. One more is refused, and so is that
    // seed with two runs, as no seed is left after it. "5x" gives 1 because only the value is bad,
    // while the kind "number" gives 2.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 2},
        {"no-such-command", 2},
        {"check --no-such-option", 2},
        {"scenario", 2},
        {"prefs", 2},
        {"prefs frobnicate", 2},
        {"prefs set Gold int", 2},
        {"prefs set Gold number 5 " + save, 2},
        {"prefs get '' " + save, 2},
        {"prefs set '' int 5 " + save, 2},
        {"autoplay --seed many", 2},
        {"autoplay --seed -1", 2},
        {"autoplay --seed 18446744073709551616", 2},
        {"autoplay --seed 18446744073709551615 --runs 2", 2},
        {"scenario x.scn --seed -1", 2},
        {"autoplay --level 26", 2},
        {"autoplay --level 0", 2},
        {"prefs set Gold int 5x " + save, 1},
        {"prefs set Volume float nan " + save, 1},
        {"prefs set Volume float -nan " + save, 1},
        {"prefs get Missing " + save, 1},
        {"scenario '" + dir.file("missing.scn") + "'", 1},
        {"prefs --help", 0},
    };
    for (const auto& [arguments, status] : cases) {
        EXPECT_EQ(exit_status_of(arguments), status) << "lastfuse " << arguments;
    }
}

// Words such as "-inf" and "-3" must be taken as values and not as options, wherever --save
// stands. Negative infinity is accepted as a float, although nan is refused in the test above.
TEST(CommandLine, AValueMayBeginWithADash) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    EXPECT_EQ(exit_status_of("prefs set Sensitivity float -inf --save '" + path + "'"), 0);
    EXPECT_EQ(exit_status_of("prefs --save '" + path + "' set Lives int -3"), 0);
    EXPECT_EQ(exit_status_of("prefs set --save '" + path + "' Name text -dash-"), 0);
    Prefs prefs = Prefs::open(path);
    EXPECT_EQ(prefs.get_float("Sensitivity"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.get_int("Lives"), -3);
    EXPECT_EQ(prefs.get_string("Name"), "-dash-");
}

TEST(CommandLine, AMissingScenarioFileIsReportedAndCounted) {
    TempDir dir;
    const std::string missing = dir.file("missing.scn");
    // The folder is still tried after the missing file, and both count as failed.
    EXPECT_EQ(output_of(std::string(LASTFUSE_BINARY) + " scenario '" + missing + "' '" +
                        dir.path().string() + "' 2>&1"),
              missing + ": expected a readable file, got no such file\n" + dir.path().string() +
                  ": expected a readable file, got a folder\n0 passed, 2 failed\n");
}

TEST(PrefsCommand, ListQuotesKeysAndTextsThatHoldSpacesOrLineBreaks) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_string("two words", "line\nbreak");
        prefs.set_string("Plain", "word");
        prefs.set_string("Empty", "");
        prefs.set_string("Quote", "say \"hi\"\\");
        prefs.commit();
    }
    std::ostringstream out, err;
    EXPECT_EQ(run_prefs_command({"list", "--save", path}, out, err), 0);
    // Sorting goes by the bare key in byte order, so "two words" comes last, after the capitals,
    // although its printed form begins with a quote mark. The line break is printed as a backslash
    // and an n, which keeps each entry on one line, and an empty text shows as a pair of quotes.
    EXPECT_EQ(out.str(),
              "Empty text \"\"\n"
              "Plain text word\n"
              "Quote text \"say \\\"hi\\\"\\\\\"\n"
              "\"two words\" text \"line\\nbreak\"\n");
}

}  // namespace
}  // namespace lf
