/*
 * Checks the store against both memory and a real file: typed reads, exact round trips, the change
 * feed, commits and the choice of save path. Writes go into a queue that reads see at once, and
 * commit moves the queue to the file in one transaction. Many tests therefore hold a RawDb
 * connection beside the store, which sees just what was committed. Closing the store commits what
 * is still queued, so tests that look at a reopened save first let the store go or commit.
 */
#include "engine/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

#include "engine/store/save_location.h"
#include "tests/support/raw_db.h"
#include "tests/support/save_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

using test::as_unprivileged;
using test::TempDir;

using test::RawDb;
using test::read_bytes;
using test::same_value;
using test::write_bytes;

// ---- reads: typed values, fallbacks, wrong kinds, presence

StoredValue read_as(const Prefs& prefs, const std::string& key, const StoredValue& fallback) {
    // The position of the type in StoredValue picks the getter: 0 is int, 1 float, and the rest
    // falls to text. These are the same numbers the kind column holds in the file.
    switch (fallback.index()) {
        case 0:
            return prefs.get_int(key, std::get<int>(fallback));
        case 1:
            return prefs.get_float(key, std::get<float>(fallback));
        default:
            return prefs.get_string(key, std::get<std::string>(fallback));
    }
}

TEST(Prefs, ReadsGiveTheStoredValueOnlyForTheMatchingKind) {
    // SQLite's name for a database that lives in memory, so this test leaves no file behind.
    Prefs prefs = Prefs::open(":memory:");
    prefs.set_int("Gold", 250);
    prefs.set_float("Volume", 0.75f);
    prefs.set_string("Name", "Alpha");
    prefs.set_int("Swapped", 3);
    // The later write replaces the kind along with the value: Swapped read as int now gives the
    // fallback 11, not the earlier 3.
    prefs.set_string("Swapped", "now text");

    struct Case {
        std::string key;
        StoredValue fallback;  // its kind picks the reader
        StoredValue expected;
    };
    const std::vector<Case> cases{
        {"Gold", -1, 250},
        {"Gold", 9.5f, 9.5f},
        {"Gold", std::string("none"), std::string("none")},
        {"Volume", 0.25f, 0.75f},
        {"Volume", 7, 7},
        {"Volume", std::string(""), std::string("")},
        {"Name", std::string("x"), std::string("Alpha")},
        {"Name", 4, 4},
        {"Name", 1.5f, 1.5f},
        {"Swapped", 11, 11},
        {"Swapped", std::string(), std::string("now text")},
        {"Missing", 5, 5},
        {"Missing", 2.5f, 2.5f},
        {"Missing", std::string("dflt"), std::string("dflt")},
        {"gold", 0, 0},
    };
    for (const Case& c : cases) {
        const StoredValue got = read_as(prefs, c.key, c.fallback);
        EXPECT_TRUE(same_value(got, c.expected))
            << c.key << " read as " << stored_kind_name(c.fallback) << " gave "
            << format_value(got);
    }
    // With no fallback given, a missing key reads as zero or empty text, the same as a stored zero
    // would; has_key tells the two apart.
    EXPECT_EQ(prefs.get_int("Missing"), 0);
    EXPECT_EQ(prefs.get_float("Missing"), 0.0f);
    EXPECT_EQ(prefs.get_string("Missing"), "");
    EXPECT_TRUE(prefs.has_key("Gold"));
    EXPECT_TRUE(prefs.has_key("Swapped"));
    EXPECT_FALSE(prefs.has_key("Missing"));
    EXPECT_FALSE(prefs.has_key("gold"));
}

TEST(Prefs, ValuesSurviveReopenExactly) {
    TempDir dir;
    const std::string path = dir.file("nested/deeper/save.db");
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Listed in byte order of the keys, because entries() returns them sorted and the check below
    // pairs the lists by index. A new row has to go in at its sorted place.
    const std::vector<std::pair<std::string, StoredValue>> written{
        {"", std::string("empty key")},
        {"f.denormal", denormal},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.lowest", std::numeric_limits<float>::lowest()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.nan", std::numeric_limits<float>::quiet_NaN()},
        {"f.neg_zero", -0.0f},
        {"f.tenth", 0.1f},
        {"i.max", std::numeric_limits<int>::max()},
        {"i.min", std::numeric_limits<int>::min()},
        {"it's", std::string("'); DROP TABLE prefs; --")},
        {"t.empty", std::string()},
        {"t.nul", std::string("a\0b", 3)},
        {"t.utf8", std::string("Überfall \xE2\x9C\x93")},
    };
    {
        Prefs prefs = Prefs::open(path);
        for (const auto& [key, value] : written) prefs.set_value(key, value);
        prefs.commit();
    }
    // Starts non-empty to show that a clean open clears the message and does not merely leave it
    // alone.
    std::string message = "stale";
    Prefs again = Prefs::open(path, &message);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(again.damaged());
    EXPECT_FALSE(again.read_only());
    const auto entries = again.entries();
    ASSERT_EQ(entries.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(entries[i].first, written[i].first);
        // Plain == would not do: NaN is unequal even to itself, and -0.0f equals 0.0f though its
        // sign must survive.
        EXPECT_TRUE(same_value(entries[i].second, written[i].second))
            << written[i].first << " came back as " << format_value(entries[i].second);
    }
    // WAL mode is recorded in the database file, so an unrelated connection reports it too.
    EXPECT_EQ(RawDb(path).column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST(Prefs, FormatValueParsesBackToTheSameValue) {
    EXPECT_EQ(format_value(-250), "-250");
    // The float nearest 0.1 is really about 0.10000000149; the text is the short form that still
    // parses back to the same float.
    EXPECT_EQ(format_value(0.1f), "0.1");
    EXPECT_EQ(format_value(16777216.0f), "16777216");
    EXPECT_EQ(format_value(std::string("a b")), "a b");
    EXPECT_EQ(stored_kind_name(1), "int");
    EXPECT_EQ(stored_kind_name(1.0f), "float");
    EXPECT_EQ(stored_kind_name(std::string()), "text");
}

// ---- the change feed

TEST(Prefs, TheChangeFeedGivesEachWrittenKeyOnceWithItsValueFromBefore) {
    Prefs prefs = Prefs::open(":memory:");
    prefs.set_int("Gold", 5);
    const auto feed = prefs.watch();
    EXPECT_TRUE(feed->take().empty()) << "what was there before the watch is no change";
    prefs.set_int("Gold", 6);
    prefs.set_int("Gold", 7);
    prefs.set_string("Name", "Kim");
    // Gold went from 5 to 6 to 7 but appears once, with the 5 from before the first write. Name
    // did not exist, so it has no earlier value. Taking the changes also empties the feed.
    EXPECT_EQ(feed->take(), (Prefs::Changes{{"Gold", StoredValue(5)}, {"Name", std::nullopt}}));
    EXPECT_TRUE(feed->take().empty());
    prefs.set_int("Gold", 7);
    EXPECT_EQ(feed->take(), (Prefs::Changes{{"Gold", StoredValue(7)}}))
        << "a write of the same value is for the watcher to judge";
    // Two watchers see the same writes; a feed let go is forgotten.
    auto second = prefs.watch();
    prefs.set_float("Volume", 0.5f);
    // Dropped with a change still waiting in it. The next write must cope with the missing
    // watcher, while the first feed still merges both Volume writes into one entry.
    second.reset();
    prefs.set_float("Volume", 0.25f);
    EXPECT_EQ(feed->take(), (Prefs::Changes{{"Volume", std::nullopt}}));
}

// ---- commit: one transaction per frame

TEST(Prefs, WritesReachTheFileOnlyAtCommit) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    Prefs prefs = Prefs::open(path);
    RawDb raw(path);
    prefs.set_int("Gold", 100);
    prefs.set_int("Gold", 40);
    prefs.set_int("Owned_Rifle", 1);
    prefs.set_string("Name", "Bravo");
    // The store answers from its queue, where 40 has replaced 100, while the other connection
    // still counts no rows.
    EXPECT_EQ(prefs.get_int("Gold"), 40);
    EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});

    prefs.commit();
    EXPECT_EQ(raw.column("SELECT key || '=' || kind || ':' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Gold=0:40", "Name=2:Bravo", "Owned_Rifle=0:1"}));

    // A float written over an int row changes the row's kind too, so the reopened save gives 1.5
    // as a float and the fallback -1 as an int.
    prefs.set_float("Gold", 1.5f);
    prefs.commit();
    Prefs second = Prefs::open(path);
    EXPECT_EQ(second.get_float("Gold"), 1.5f);
    EXPECT_EQ(second.get_int("Gold", -1), -1);
    EXPECT_EQ(second.get_int("Owned_Rifle"), 1);
    EXPECT_EQ(second.get_string("Name"), "Bravo");
}

// A checkpoint copies the log into the file: the file's own size tells whether one ran.
TEST(Prefs, FrameCommitsLeaveTheLogToCheckpoint) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    Prefs prefs = Prefs::open(path);
    prefs.commit();
    const auto before = std::filesystem::file_size(path);
    // Each commit adds at least a page to the log: SQLite's own rule would have checkpointed
    // inside the thousandth.
    const std::string filler(300, 'x');
    for (int frame = 0; frame < 1'500; ++frame) {
        prefs.begin_frame();
        prefs.set_string("Note" + std::to_string(frame), filler);
        prefs.commit();
    }
    // All 1,500 frames are in the log only. A checkpoint in the middle of play would have made the
    // main file grow.
    EXPECT_EQ(std::filesystem::file_size(path), before);
    prefs.checkpoint();
    // The notes alone hold 1,500 times 300, or 450,000 bytes, so the file must grow by more than
    // that once the log is copied in.
    EXPECT_GT(std::filesystem::file_size(path), before + 1'500 * filler.size());
    RawDb raw(path);
    EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"), std::vector<std::string>{"1500"});
}

TEST(Prefs, CommitWithNothingQueuedTakesNoLock) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    Prefs prefs = Prefs::open(path);
    RawDb other(path);
    // This takes SQLite's single write lock. A commit that opened a transaction with nothing to
    // write would run into it and throw.
    other.exec("BEGIN IMMEDIATE");
    EXPECT_NO_THROW(prefs.commit());
    other.exec("ROLLBACK");
}

TEST(Prefs, FailedCommitWritesNothingAndRetriesLater) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    Prefs prefs = Prefs::open(path);
    RawDb raw(path);
    // The trigger refuses one key only, so the Gold row of the same commit is fine by itself and
    // shows whether the transaction is undone as a whole.
    raw.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Owned_Rifle' "
        "BEGIN SELECT RAISE(ABORT, 'injected write failure'); END");
    prefs.set_int("Gold", 50);
    prefs.set_int("Owned_Rifle", 1);
    try {
        prefs.commit();
        FAIL() << "commit reported success";
    } catch (const StoreError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("Owned_Rifle"), std::string::npos) << text;
        EXPECT_NE(text.find("injected write failure"), std::string::npos) << text;
    }
    EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
    // The failed values stay queued and readable, which is why the second commit below writes both
    // without their being set again.
    EXPECT_EQ(prefs.get_int("Gold"), 50);

    raw.exec("DROP TRIGGER refuse");
    prefs.commit();
    EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Gold=50", "Owned_Rifle=1"}));
}

TEST(Prefs, QueuedWritesAreCommittedWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_int("Gold", 7);
        // The queue travels with the move: Gold was set before it and Level after, and both must
        // be in the file once the two objects are gone.
        Prefs moved = std::move(prefs);
        moved.set_int("Level", 2);
    }
    Prefs again = Prefs::open(path);
    EXPECT_EQ(again.get_int("Gold"), 7);
    EXPECT_EQ(again.get_int("Level"), 2);
}

// ---- save location

TEST(SaveLocation, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::string xdg;
        std::string home;
        std::string expected;
    };
    // A trailing slash must not double up, and a relative XDG path is passed over in favour of the
    // home folder. An empty home does no harm while the XDG path is usable.
    const std::vector<Case> cases{
        {"/data", "/home/u", "/data/lastfuse/save.db"},
        {"/data/", "/home/u", "/data/lastfuse/save.db"},
        {"", "/home/u", "/home/u/.local/share/lastfuse/save.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/lastfuse/save.db"},
        {"/data", "", "/data/lastfuse/save.db"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(save_path_for(c.xdg, c.home), c.expected) << c.xdg << " | " << c.home;
    }
    // With neither variable there is no sensible place for a save, so the call throws instead of
    // making up a path.
    EXPECT_THROW(save_path_for("", ""), StoreError);
}

}  // namespace
}  // namespace lf
