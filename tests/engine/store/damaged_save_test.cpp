// Saves that are damaged, unreachable or may not be written: a damaged file is moved aside with
// its readable values carried into a fresh save; one that may only be read is played as it is
// and never touched.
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

// ---- damaged and unreachable files

std::string make_real_db(const std::string& path, int rows) {
    {
        // The inner scope closes the store before the bytes are read. SQLite folds the WAL into
        // the main file when the last connection closes, and the main file is the only one
        // returned here.
        Prefs prefs = Prefs::open(path);
        // Each row adds 200 bytes of text, so 200 rows make at least 40,000 bytes: cutting such a
        // file in half loses whole pages, not just a tail.
        for (int i = 0; i < rows; ++i)
            prefs.set_string("key" + std::to_string(i), std::string(200, 'x'));
        prefs.commit();
    }
    return read_bytes(path);
}

// Each case damages the save in its own way, and then all go through the same checks: the message
// names both paths, the old bytes sit unchanged under the new name, and the save in its place is
// empty and takes writes.
TEST(Prefs, DamagedFileIsMovedAsideAndAFreshSaveStarted) {
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases{
        {"garbage bytes",
         [](const std::string& path) {
             // The WAL is planted beside the bad file because both must move together: left
             // behind, it would lie next to the fresh save under the very name SQLite gives that
             // save's own journal.
             write_bytes(path, std::string(5000, '\x5a'));
             write_bytes(path + "-wal", "stale wal");
         }},
        {"truncated database",
         [](const std::string& path) {
             // The front half survives, header included, so the file still starts like a database
             // but lacks pages its header counts.
             const std::string bytes = make_real_db(path, 200);
             write_bytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"header only",
         [](const std::string& path) { write_bytes(path, make_real_db(path, 1).substr(0, 60)); }},
        {"prefs table of the wrong shape",
         [](const std::string& path) {
             // SQLite finds nothing wrong with this file; the damage is only that the table has no
             // kind column.
             RawDb(path).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
         }},
        {"prefs is a view",
         [](const std::string& path) { RawDb(path).exec("CREATE VIEW prefs AS SELECT 1"); }},
        {"int row holding text",
         [](const std::string& path) {
             // Opening creates the prefs table, and the temporary closes at the end of the
             // statement, before the raw connection adds its row.
             Prefs::open(path);
             RawDb(path).exec("INSERT INTO prefs VALUES('Gold', 0, 'lots')");
         }},
        {"int row out of range",
         [](const std::string& path) {
             Prefs::open(path);
             // 4294967296 is 2^32, one past the largest unsigned 32-bit number. Cut down to 32
             // bits it would read as 0, so the range has to be checked on the wide value.
             RawDb(path).exec("INSERT INTO prefs VALUES('Gold', 0, 4294967296)");
         }},
        {"unknown kind",
         [](const std::string& path) {
             Prefs::open(path);
             // Kinds 0, 1 and 2 stand for int, float and text; 7 matches none of them, so the
             // value cannot be typed.
             RawDb(path).exec("INSERT INTO prefs VALUES('Gold', 7, 1)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the number in the moved file's name at 1.
        TempDir dir;
        const std::string path = dir.file("save.db");
        c.damage(path);
        // Both files are read before the open under test, since that open renames them.
        const std::string old_bytes = read_bytes(path);
        const std::string old_wal = read_bytes(path + "-wal");

        std::string message;
        Prefs prefs = Prefs::open(path, &message);
        const std::string moved = path + ".damaged-1";
        EXPECT_NE(message.find("save file " + path + " was damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("moved it to " + moved + " and started a fresh save"),
                  std::string::npos)
            << message;
        // Comparing inside EXPECT_TRUE makes a failure print the note instead of thousands of raw
        // bytes.
        EXPECT_TRUE(read_bytes(moved) == old_bytes) << "moved file differs from the damaged one";
        EXPECT_TRUE(read_bytes(moved + "-wal") == old_wal) << "moved WAL differs";
        EXPECT_TRUE(prefs.entries().empty());
        // The flag tells what open found, not the state of the file now in place, so it is set
        // even though the fresh save is sound.
        EXPECT_TRUE(prefs.damaged());
        EXPECT_FALSE(prefs.read_only());

        prefs.set_int("Gold", 5);
        prefs.commit();
        // A second store opened on the same path sees the 5, which shows the commit went to the
        // file at the original name.
        EXPECT_EQ(Prefs::open(path).get_int("Gold"), 5);
    }
}

// The number at the end of the moved name goes up to the next free one, so an earlier damaged
// file, perhaps the only copy of someone's progress, is not overwritten.
TEST(Prefs, SecondDamagedFileDoesNotReplaceTheFirst) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    write_bytes(path,
                "first damaged file, long enough to not be a database header ........"
                "............................................................");
    // This moves the first file to .damaged-1 and leaves a fresh save at the path, which the next
    // write replaces with a second damaged file.
    Prefs::open(path);
    write_bytes(path, std::string(4096, '\x02'));
    std::string message;
    Prefs::open(path, &message);
    EXPECT_NE(message.find(path + ".damaged-2"), std::string::npos) << message;
    EXPECT_EQ(read_bytes(path + ".damaged-1").substr(0, 5), "first");
    EXPECT_TRUE(read_bytes(path + ".damaged-2") == std::string(4096, '\x02'));
}

// SQLite takes a file of zero bytes for a new, empty database, so there is nothing to move aside
// and nothing to report.
TEST(Prefs, EmptyFileIsAFreshSave) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    write_bytes(path, "");
    std::string message;
    Prefs prefs = Prefs::open(path, &message);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    prefs.set_int("Gold", 1);
    prefs.commit();
    EXPECT_EQ(Prefs::open(path).get_int("Gold"), 1);
}

TEST(Prefs, UnreachablePathThrowsNamingIt) {
    TempDir dir;
    write_bytes(dir.file("plain_file"), "x");
    fs::create_directories(dir.file("a_directory"));
    // The first path is itself a directory; the second has a plain file where its parent folder
    // should be, so no folder can be created there either.
    for (const std::string& path : {dir.file("a_directory"), dir.file("plain_file/save.db")}) {
        try {
            Prefs::open(path);
            // ADD_FAILURE lets the loop go on to the next path, where FAIL would leave the test at
            // once.
            ADD_FAILURE() << "opened " << path;
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    // Not being able to open something is not damage: the directory keeps its name, and nothing is
    // renamed to make room for a save.
    EXPECT_TRUE(fs::is_directory(dir.file("a_directory")));
    EXPECT_FALSE(fs::exists(dir.file("a_directory.damaged-1")));
}

TEST(Prefs, EveryGoodRowOfADamagedSaveIsCarriedIntoTheFreshOne) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_int("Coins", 120);
        prefs.set_string("Name", "Kim");
        prefs.commit();
    }
    // Two bad rows join the two good ones: an int row holding text, and a row of unknown kind 9.
    // Of four rows, two are kept and two dropped, the counts the message must give.
    RawDb(path).exec("INSERT INTO prefs VALUES('Gold', 0, 'lots'), ('Odd', 9, 1)");
    std::string message;
    {
        Prefs prefs = Prefs::open(path, &message);
        EXPECT_EQ(prefs.get_int("Coins"), 120);
        EXPECT_EQ(prefs.get_string("Name"), "Kim");
        // The dropped key must be absent, which get_int could not show: it gives 0 for a missing
        // key as well.
        EXPECT_FALSE(prefs.has_key("Gold"));
    }
    EXPECT_NE(message.find("with the 2 readable values kept, 2 unreadable dropped"),
              std::string::npos)
        << message;
    // The moved file still has its four rows, bad ones included: the repair copies values out of
    // it and deletes none.
    EXPECT_EQ(RawDb(path + ".damaged-1").column("SELECT count(*) FROM prefs"),
              std::vector<std::string>{"4"});
    // The good values reached the fresh file itself, not only memory.
    EXPECT_EQ(Prefs::open(path).get_int("Coins"), 120);
}

// SQLite may hold a whole number as an integer even in a float row. It converts to 5.0f without
// loss, so it counts as good and starts no repair, unlike text in an int row.
TEST(Prefs, AFloatRowHoldingAnIntegerReadsAsThatNumber) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    Prefs::open(path);
    RawDb(path).exec("INSERT INTO prefs VALUES('Sensitivity', 1, 5)");
    std::string message;
    Prefs prefs = Prefs::open(path, &message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(prefs.get_float("Sensitivity"), 5.0f);
}

TEST(Prefs, AFrameThatNeverReachedItsCommitIsDroppedWholeAtClose) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        Prefs prefs = Prefs::open(path);
        prefs.set_int("Before", 1);  // outside any frame: kept at close
        prefs.commit();
        // Written after the commit and with no frame begun, so the closing store still commits it.
        prefs.set_int("Between", 2);
    }
    {
        Prefs prefs = Prefs::open(path);
        // From here on, writes belong to a frame, and closing without its commit discards them
        // instead of flushing them. Otherwise half a frame, such as a price paid with no goods
        // received, could reach the file.
        prefs.begin_frame();
        prefs.set_int("Spent", 100);
        // The store closes as an exception unwinds the world, before the frame's commit.
    }
    Prefs prefs = Prefs::open(path);
    EXPECT_EQ(prefs.get_int("Before"), 1);
    EXPECT_EQ(prefs.get_int("Between"), 2);
    EXPECT_FALSE(prefs.has_key("Spent"));
}

TEST(Prefs, AFileThatCannotBeOpenedThrowsNamingItAndStaysInPlace) {
    TempDir dir;
    const std::string unreadable = dir.file("unreadable/save.db");
    const std::string missing = dir.file("closed/save.db");
    // Permission bits do not hold back root, so the body has to run as an ordinary user for the
    // refusals to happen.
    as_unprivileged(dir.path(), [&] {
        const std::size_t size = make_real_db(unreadable, 1).size();
        // Write permission alone: the file exists but cannot be read, so its content cannot be
        // judged damaged or sound.
        fs::permissions(unreadable, fs::perms::owner_write);
        fs::create_directories(fs::path(missing).parent_path());
        // The folder can be listed and entered but not written, so a save that does not exist yet
        // cannot be created in it.
        fs::permissions(fs::path(missing).parent_path(),
                        fs::perms::owner_read | fs::perms::owner_exec);
        for (const std::string& path : {unreadable, missing}) {
            SCOPED_TRACE(path);
            try {
                Prefs::open(path);
                ADD_FAILURE() << "opened";
            } catch (const StoreError& error) {
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
            EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        }
        EXPECT_FALSE(fs::exists(missing));
        // The size comes from the folder entry's metadata, which needs no read permission on the
        // file itself; reading the bytes back would fail here.
        EXPECT_EQ(fs::file_size(unreadable), size);
    });
}

// ---- saves we may read but not write

// Every file in a folder with its bytes: what the disk holds, to compare before and after.
std::map<std::string, std::string> files_in(const fs::path& folder) {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in, and a file added, removed or changed makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = read_bytes(entry.path().string());
    }
    return files;
}

// With read-only files the folder still allows new files and renames; with a read-only folder the
// files keep their own bits, but none can be added, renamed or removed.
enum class Closed { read_only_file, read_only_folder };

void close_for_writing(const std::string& path, Closed how) {
    const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (how == Closed::read_only_file) {
        // Everything in the folder is closed, so the -wal and -shm files beside the save lose
        // their write bits too.
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            fs::permissions(entry.path(), read);
        }
    } else {
        // The execute bit stays because without it no file inside could be opened, and the save
        // would count as unreachable instead of read-only.
        fs::permissions(fs::path(path).parent_path(), read | fs::perms::owner_exec);
    }
}

std::string closed_name(Closed how) {
    return how == Closed::read_only_file ? "read-only file" : "read-only folder";
}

TEST(Prefs, AValidSaveInAReadOnlyPlaceIsReadWholeAndNeverTouched) {
    struct Case {
        std::string name;
        // The commits of the game that wrote it last, after Gold 250 and Name Kim.
        std::function<void(const std::string& path)> last_game;
        // The Gold the open must find. Any value other than 250 also means that the last commit
        // lives only in the WAL, which is checked before the folder is closed.
        int gold;
    };
    const std::vector<Case> cases{
        {"closed cleanly", [](const std::string&) {}, 250},
        {"killed with its last commit in the journal",
         [](const std::string& path) {
             // The main file still says 250 and only the WAL says 300, so a reader that skipped
             // the journal would quietly give the older value.
             RawDb raw(path);
             raw.keep_journal_at_close();
             raw.exec("UPDATE prefs SET value = 300 WHERE key = 'Gold'");
         },
         300},
        {"journal without its index",
         [](const std::string& path) {
             {
                 RawDb raw(path);
                 raw.keep_journal_at_close();
                 raw.exec("UPDATE prefs SET value = 300 WHERE key = 'Gold'");
             }
             // Without the -shm file SQLite has to rebuild the index of the WAL, and in a
             // read-only folder it cannot create that file. The connection above must be closed
             // first, hence its scope.
             fs::remove(path + "-shm");
         },
         300},
    };
    for (const Closed how : {Closed::read_only_file, Closed::read_only_folder}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(closed_name(how) + ", " + c.name);
            TempDir dir;
            // URI syntax in the folder name must stay part of the path.
            const std::string path = dir.file("saves ?mode=rwc#%41/save.db");
            as_unprivileged(dir.path(), [&] {
                {
                    Prefs prefs = Prefs::open(path);
                    prefs.set_int("Gold", 250);
                    prefs.set_string("Name", "Kim");
                    prefs.commit();
                }
                c.last_game(path);
                if (c.gold != 250) {
                    // Guards the setup: had the journal been merged at close, the case would pass
                    // without testing a read through the WAL.
                    ASSERT_GT(fs::file_size(path + "-wal"), 0u) << "the commit was merged at close";
                }
                close_for_writing(path, how);
                // Taken after the permissions change and before the open, so any difference later
                // comes from the store.
                const auto before = files_in(fs::path(path).parent_path());

                std::string message;
                {
                    Prefs prefs = Prefs::open(path, &message);
                    EXPECT_TRUE(prefs.read_only());
                    EXPECT_FALSE(prefs.damaged());
                    EXPECT_EQ(prefs.get_int("Gold"), c.gold);
                    EXPECT_EQ(prefs.get_string("Name"), "Kim");
                    // The game plays on: what it writes, it reads back for the session.
                    prefs.begin_frame();
                    prefs.set_int("Gold", 999);
                    prefs.set_float("Volume", 0.5f);
                    EXPECT_NO_THROW(prefs.commit());
                    // Set after the commit and outside a frame, so it is still queued when the
                    // store closes; that close must not reach the file either.
                    prefs.set_string("Name", "Lee");
                    EXPECT_EQ(prefs.get_int("Gold"), 999);
                    EXPECT_EQ(prefs.get_float("Volume"), 0.5f);
                    EXPECT_EQ(prefs.get_string("Name"), "Lee");
                }
                EXPECT_NE(message.find("save file " + path + " is read-only ("), std::string::npos)
                    << message;
                EXPECT_NE(message.find("progress will not be kept"), std::string::npos) << message;
                EXPECT_TRUE(files_in(fs::path(path).parent_path()) == before)
                    << "files beside the save changed";
                // A new open gives the saved Gold again: the 999 lasted only as long as the
                // session.
                EXPECT_EQ(Prefs::open(path).get_int("Gold"), c.gold);
            });
        }
    }
}

TEST(Prefs, ADamagedSaveInAReadOnlyPlaceIsPlayedAsReadableAndLeftAsItIs) {
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> damage;
        // The entries expected after the open, in the order entries() gives them.
        std::vector<std::pair<std::string, StoredValue>> readable;
        std::string says;
    };
    const std::vector<Case> cases{
        {"one bad row",
         [](const std::string& path) {
             {
                 Prefs prefs = Prefs::open(path);
                 prefs.set_int("Coins", 120);
                 prefs.commit();
             }
             RawDb(path).exec("INSERT INTO prefs VALUES('Gold', 0, 'lots')");
         },
         {{"Coins", 120}},
         "playing with the 1 readable values kept, 1 unreadable dropped"},
        {"not a database",
         [](const std::string& path) { write_bytes(path, std::string(5000, 'Z')); },
         {},
         "playing with a fresh save"},
    };
    for (const Closed how : {Closed::read_only_file, Closed::read_only_folder}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(closed_name(how) + ", " + c.name);
            TempDir dir;
            const std::string path = dir.file("saves/save.db");
            as_unprivileged(dir.path(), [&] {
                // The second case writes its bytes without ever opening a store, so the folder is
                // made up front.
                fs::create_directories(dir.file("saves"));
                c.damage(path);
                close_for_writing(path, how);
                const auto before = files_in(dir.file("saves"));
                std::string message;
                {
                    Prefs prefs = Prefs::open(path, &message);
                    EXPECT_TRUE(prefs.read_only());
                    EXPECT_TRUE(prefs.damaged());
                    const auto entries = prefs.entries();
                    // Asserted, not just expected, because the loop below indexes c.readable by
                    // the size of entries.
                    ASSERT_EQ(entries.size(), c.readable.size());
                    for (std::size_t i = 0; i < entries.size(); ++i) {
                        EXPECT_EQ(entries[i].first, c.readable[i].first);
                        EXPECT_TRUE(same_value(entries[i].second, c.readable[i].second));
                    }
                    prefs.set_int("Gold", 5);
                    prefs.commit();
                    EXPECT_EQ(prefs.get_int("Gold"), 5);
                }
                EXPECT_NE(message.find("save file " + path + " is damaged ("), std::string::npos)
                    << message;
                EXPECT_NE(message.find("is read-only ("), std::string::npos) << message;
                EXPECT_NE(message.find(c.says + ", but progress will not be kept"),
                          std::string::npos)
                    << message;
                // No .damaged-1 may appear, even with read-only files, where the folder itself
                // would still allow the rename.
                EXPECT_TRUE(files_in(dir.file("saves")) == before)
                    << "the damaged save was changed";
            });
        }
    }
}

}  // namespace
}  // namespace lf
