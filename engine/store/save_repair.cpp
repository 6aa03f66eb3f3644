/*
 * Replaces a damaged save with a fresh one through a fixed series of renames, so that the file
 * names alone tell how far a repair got. repair() builds the new file as ".repairing", renames it
 * to ".repaired-N", moves the old file and its companions to ".damaged-N", and last renames
 * ".repaired-N" to the save's own path. After an interruption, finish_cut_short_repair() drops a
 * ".repairing" file and carries a ".repaired-N" through the remaining moves.
 * empty_save_beside_damaged() looks into a ".damaged-N" file for values worth reporting.
 */
#include "engine/store/save_repair.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/store/read_only_save.h"

namespace lf::store_detail {

namespace {

namespace fs = std::filesystem;

// The companions move with the file under matching names, so SQLite can still open the moved
// copy with its unmerged WAL; left behind, a stale WAL would be replayed into the fresh save.
constexpr std::array<std::string_view, 3> companion_suffixes{"-wal", "-shm", "-journal"};

// The link itself is examined, not its target, so a dangling symlink still counts as taken.
bool path_taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void at(const RepairStep& step, std::string_view name) {
    if (step) step(name);
}

std::string building_path(const std::string& path) {
    return path + ".repairing";
}
std::string repaired_path(const std::string& path, int n) {
    return path + ".repaired-" + std::to_string(n);
}
std::string damaged_path(const std::string& path, int n) {
    return path + ".damaged-" + std::to_string(n);
}

// The N of "<path><infix>N" files beside the save, in order.
std::vector<int> numbered_beside(const std::string& path, const std::string& infix) {
    std::vector<int> found;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + infix;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keeps std::stoi within int, 999999999 being below 2147483647. A
        // companion such as "save.db.damaged-2-wal" drops out here too, since "2-wal" is not all
        // digits.
        if (digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.push_back(std::stoi(digits));
    }
    // Sorted as numbers, 10 comes after 9; callers rely on the front being the lowest N and the
    // back the highest.
    std::sort(found.begin(), found.end());
    return found;
}

std::string folder_of(const std::string& path) {
    const fs::path file(path);
    return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

// Makes what was written to `target` (a file, or a folder's entries) survive a power cut.
void sync(const std::string& target, bool folder, const std::string& path) {
    const int fd = ::open(target.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is read before close(), which may overwrite it.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        throw StoreError("save file " + path + " is damaged but the fresh save could not be " +
                         "synced (" + target + ": " + reason + ")");
    }
    ::close(fd);
}

void remove_with_companions(const std::string& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (std::string_view suffix : companion_suffixes) fs::remove(file + std::string(suffix), ec);
}

void move(const std::string& from, const std::string& to, const std::string& path) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw StoreError("save file " + path + " is damaged but could not be moved to " + to +
                         ": " + ec.message());
    }
}

// The damaged file and its companions, as far as they are still at `path`, to damaged-N.
void move_damaged(const std::string& path, int n, const RepairStep& step) {
    const std::string target = damaged_path(path, n);
    // Each move is skipped when its source is gone, so a second run with the same N picks up where
    // an interrupted one stopped.
    if (path_taken(path)) move(path, target, path);
    at(step, "moved the damaged file");
    for (std::string_view suffix : companion_suffixes) {
        const std::string from = path + std::string(suffix);
        if (path_taken(from)) move(from, target + std::string(suffix), path);
    }
    at(step, "moved its companions");
}

// The fresh save, complete and synced, in one file without companions.
void build(const std::string& file, const ValueMap& carried, const std::string& path,
           const RepairStep& step) {
    // Leftovers of an earlier attempt would make CREATE TABLE fail, or be replayed as a journal.
    remove_with_companions(file);
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        throw StoreError("save file " + path +
                         " is damaged but a fresh save could not be made at " + file + ": " +
                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    at(step, "created the fresh save");
    // A rollback journal, synced at the commit: once that returns, the file is whole on disk.
    run(raw, file, "PRAGMA journal_mode = DELETE", "choose the journal");
    run(raw, file, "PRAGMA synchronous = FULL", "set the sync mode");
    run(raw, file, "BEGIN IMMEDIATE", "start writing");
    run(raw, file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)",
        "create the prefs table");
    Stmt insert = prepare(raw, file, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                          "carry the readable values");
    for (const auto& [key, value] : carried) {
        sqlite3_stmt* stmt = insert.get();
        // SQLITE_STATIC makes SQLite use the caller's bytes without a copy; that holds because the
        // map outlives the step and the bindings are cleared before the next pair.
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
        if (const auto* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            // A NaN ends up as NULL here, which read_value() turns back into NaN for kind 1.
            sqlite3_bind_double(stmt, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        const int step_rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (step_rc != SQLITE_DONE) {
            throw StoreError("save file " + file + ": could not carry key '" + key +
                             "': " + sqlite3_errmsg(raw));
        }
    }
    at(step, "wrote the readable values");
    run(raw, file, "COMMIT", "commit the readable values");
    at(step, "committed them");
    // The statement goes first, as a connection with live statements cannot be closed completely;
    // the file is synced only once SQLite is done with it.
    insert.reset();
    db.reset();
    sync(file, false, path);
    at(step, "synced the fresh save");
}

}  // namespace

std::string repair(const std::string& path, const ValueMap& carried, const RepairStep& step) {
    int n = 1;
    // A number is free only if no damaged or repaired file and no companion uses it: with
    // ".damaged-1" and ".damaged-2-wal" present, n becomes 3. A rename would silently replace an
    // existing file.
    const auto taken = [&](int k) {
        bool used = path_taken(damaged_path(path, k)) || path_taken(repaired_path(path, k));
        for (std::string_view suffix : companion_suffixes)
            used = used || path_taken(damaged_path(path, k) + std::string(suffix));
        return used;
    };
    while (taken(n)) ++n;
    const std::string fresh = building_path(path);
    build(fresh, carried, path, step);
    // The commit point: from here the fresh save is the save.
    const std::string repaired = repaired_path(path, n);
    move(fresh, repaired, path);
    // The new name must be on disk before the damaged file moves; otherwise a power cut could
    // leave no save at the path and no ".repaired-N" to finish from.
    sync(folder_of(path), true, path);
    at(step, "named the fresh save");
    move_damaged(path, n, step);
    move(repaired, path, path);
    sync(folder_of(path), true, path);
    at(step, "put the fresh save in place");
    return damaged_path(path, n);
}

// Must run before anything creates a file at the path: with a ".repaired-N" waiting, whatever is
// found there is taken for the damaged save and moved aside.
std::string finish_cut_short_repair(const std::string& path, const RepairStep& step) {
    // A fresh save that never reached its commit point is no save: the damaged one still is.
    if (path_taken(building_path(path))) remove_with_companions(building_path(path));
    const std::vector<int> pending = numbered_beside(path, ".repaired-");
    if (pending.empty()) return {};
    // N comes from the file name, so the damaged file lands under the number its repair had
    // chosen.
    const int n = pending.front();
    move_damaged(path, n, step);
    move(repaired_path(path, n), path, path);
    sync(folder_of(path), true, path);
    at(step, "put the fresh save in place");
    return "save file " + path + ": the repair of a damaged save was cut short; finished it: " +
           "the damaged file is at " + damaged_path(path, n) +
           " and the save holds its readable values";
}

// The caller has to know that the save itself is empty; only the highest-numbered damaged file is
// examined here.
std::string empty_save_beside_damaged(const std::string& path) {
    const std::vector<int> damaged = numbered_beside(path, ".damaged-");
    if (damaged.empty()) return {};
    const std::string newest = damaged_path(path, damaged.back());
    std::size_t readable = 0;
    // Unreadable rows do not spoil the count: BadRows still brings its good ones. A file that is
    // damaged as a whole or cannot be opened counts as zero and gives no message.
    try {
        readable = read_without_writing(newest).values.size();
    } catch (const BadRows& bad) {
        readable = bad.good.size();
    } catch (const DamagedFile&) {
    } catch (const StoreError&) {
    }
    if (readable == 0) return {};
    return "save file " + path + " holds nothing, but " + newest +
           ", moved aside as damaged, holds " + std::to_string(readable) +
           " readable values: a repair may have been cut short before it carried them over";
}

}  // namespace lf::store_detail
