#include "engine/store/prefs.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/store/read_only_save.h"
#include "engine/store/save_checks.h"
#include "engine/store/save_repair.h"

namespace lf {

namespace store_detail {

void DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

}  // namespace store_detail

namespace {

namespace fs = std::filesystem;
using store_detail::BadRows;
using store_detail::DamagedFile;
using store_detail::Db;
using store_detail::prepare;
using store_detail::run;
using store_detail::single_text;
using store_detail::Stmt;
using store_detail::ValueMap;

constexpr std::string_view memory_path = ":memory:";

// NORMAL in WAL mode: a commit that returned survives a killed or crashed process (the SIGKILL
// test), and the file is never corrupt; a power cut may lose the last frames' commits, which
// are synced at the next checkpoint. FULL syncs every commit and put the 99th percentile of a
// three-write frame's commit at about 8 ms on a real disk, far past a frame's budget.
constexpr const char* synchronous_pragma = "PRAGMA synchronous = NORMAL";
constexpr int wal_pages_before_checkpoint = 20'000;

// Only another process (a second game, the save editor) ever holds the write lock, and only
// for one short transaction.
constexpr int busy_timeout_ms = 1000;

// SQLite gave a read-write open only read access (a file the folder checks let through).
struct OnlyReadable {};

struct Opened {
    Db db;
    ValueMap values;
    Stmt begin;
    Stmt upsert;
    Stmt end;
    Stmt rollback;
};

Opened open_checked(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Opened opened;
    opened.db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) {
        throw StoreError("could not open save file " + path + ": " +
                         (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_db_readonly(db, "main") == 1) throw OnlyReadable{};
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // Closing a connection normally checkpoints its WAL into the file; a damaged file is kept
    // as found, so that only happens once the checks pass.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Every check reads only: until they pass, the file must stay byte for byte as found.
    store_detail::Checked checked = store_detail::read_checked(db, path);
    const bool has_table = checked.has_table;
    opened.values = std::move(checked.values);

    const std::string mode =
        single_text(db, path, "PRAGMA journal_mode = WAL", "switch to WAL journal mode");
    if (path != memory_path && mode != "wal") {
        throw StoreError("save file " + path + ": could not switch to WAL journal mode (got '" +
                         mode + "')");
    }
    run(db, path, synchronous_pragma, "set the sync mode");
    // SQLite would checkpoint inside whichever commit takes the WAL past 1,000 pages: a 10-20 ms
    // stall in a frame. The world checkpoints when a scene loads and when the game pauses
    // (checkpoint()), and closing checkpoints; this far larger bound only keeps the WAL from
    // growing without end in a session that does neither.
    sqlite3_wal_autocheckpoint(db, wal_pages_before_checkpoint);
    if (!has_table) {
        run(db, path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)",
            "create the prefs table");
    }

    constexpr unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    opened.begin = prepare(db, path, "BEGIN IMMEDIATE", "prepare the commit", persistent);
    opened.upsert = prepare(db, path,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                            "value = excluded.value",
                            "prepare the commit", persistent);
    opened.end = prepare(db, path, "COMMIT", "prepare the commit", persistent);
    opened.rollback = prepare(db, path, "ROLLBACK", "prepare the commit", persistent);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return opened;
}

void prepare_location(const std::string& path) {
    const fs::path file(path);
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        throw StoreError("could not open save file " + path + ": it is a directory");
    }
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            throw StoreError("could not create the folder for save file " + path + ": " +
                             ec.message());
        }
    }
}

bool path_taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::string_view stored_kind_name(const StoredValue& value) {
    constexpr std::array<std::string_view, 3> names{"int", "float", "text"};
    return names[value.index()];
}

std::string format_value(const StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    std::array<char, 32> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    const auto result = std::holds_alternative<int>(value)
                            ? std::to_chars(first, last, std::get<int>(value))
                            : std::to_chars(first, last, std::get<float>(value));
    return std::string(first, result.ptr);
}

Prefs Prefs::open(const std::string& path, std::string* message, const RepairStep& step) {
    if (message) message->clear();
    std::string said;
    if (path != memory_path) {
        prepare_location(path);
        // Checked before anything else: a damaged file we may not change is not moved aside.
        if (const std::string why = store_detail::why_read_only(path);
            !why.empty() && path_taken(path)) {
            return open_read_only(path, why, message);
        }
        said = store_detail::finish_cut_short_repair(path, step);
    }
    Opened opened;
    bool damaged = false;
    // The damaged file is replaced by a fresh save holding `carried`; returns where it went.
    const auto repair = [&](const std::string& reason, const ValueMap& carried) {
        if (path == memory_path) throw StoreError("in-memory save: " + reason);
        damaged = true;
        std::string moved = store_detail::repair(path, carried, step);
        try {
            opened = open_checked(path);
        } catch (const DamagedFile& again) {
            throw StoreError("save file " + path +
                             ": a fresh save could not be started: " + again.reason);
        } catch (const OnlyReadable&) {
            throw StoreError("save file " + path +
                             ": a fresh save could not be started: it opened for reading only");
        }
        return moved;
    };
    try {
        opened = open_checked(path);
    } catch (const OnlyReadable&) {
        return open_read_only(path, "the file opened for reading only", message);
    } catch (const BadRows& bad) {
        const std::string moved = repair(bad.reason, bad.good);
        said = "save file " + path + " was damaged (" + bad.reason + "); moved it to " + moved +
               " and started a fresh save with the " + std::to_string(bad.good.size()) +
               " readable values kept, " + std::to_string(bad.bad) + " unreadable dropped";
    } catch (const DamagedFile& found) {
        const std::string moved = repair(found.reason, {});
        said = "save file " + path + " was damaged (" + found.reason + "); moved it to " + moved +
               " and started a fresh save";
    }
    if (!damaged && said.empty() && path != memory_path && opened.values.empty())
        said = store_detail::empty_save_beside_damaged(path);
    if (message) *message = std::move(said);
    Prefs prefs;
    prefs.path_ = path;
    prefs.damaged_ = damaged;
    prefs.values_ = std::move(opened.values);
    prefs.db_ = std::move(opened.db);
    prefs.begin_ = std::move(opened.begin);
    prefs.upsert_ = std::move(opened.upsert);
    prefs.end_ = std::move(opened.end);
    prefs.rollback_ = std::move(opened.rollback);
    return prefs;
}

Prefs Prefs::open_read_only(const std::string& path, const std::string& why, std::string* message) {
    Prefs prefs;
    prefs.path_ = path;
    prefs.read_only_ = true;
    const std::string damaged_here = " and is read-only (" + why + "), so it was left as it is";
    const std::string not_kept = ", but progress will not be kept";
    std::string said;
    try {
        prefs.values_ = store_detail::read_without_writing(path).values;
        said =
            "save file " + path + " is read-only (" + why + "); playing with its values" + not_kept;
    } catch (const BadRows& bad) {
        prefs.values_ = bad.good;
        prefs.damaged_ = true;
        said = "save file " + path + " is damaged (" + bad.reason + ")" + damaged_here +
               "; playing with the " + std::to_string(bad.good.size()) + " readable values kept, " +
               std::to_string(bad.bad) + " unreadable dropped" + not_kept;
    } catch (const DamagedFile& damaged) {
        prefs.damaged_ = true;
        said = "save file " + path + " is damaged (" + damaged.reason + ")" + damaged_here +
               "; playing with a fresh save" + not_kept;
    }
    if (message) *message = std::move(said);
    return prefs;
}

Prefs& Prefs::operator=(Prefs&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        values_ = std::move(other.values_);
        queued_ = std::move(other.queued_);
        in_frame_ = other.in_frame_;
        read_only_ = other.read_only_;
        damaged_ = other.damaged_;
        feeds_ = std::move(other.feeds_);
        db_ = std::move(other.db_);
        begin_ = std::move(other.begin_);
        upsert_ = std::move(other.upsert_);
        end_ = std::move(other.end_);
        rollback_ = std::move(other.rollback_);
    }
    return *this;
}

Prefs::~Prefs() {
    close();
}

void Prefs::close() noexcept {
    if (db_ && !queued_.empty() && !in_frame_) {
        try {
            write_queued();
        } catch (...) {
            // Nobody is left to tell; the unfinished frame is lost whole, as in a crash.
        }
    }
    queued_.clear();
    begin_.reset();
    upsert_.reset();
    end_.reset();
    rollback_.reset();
    db_.reset();
}

int Prefs::get_int(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float Prefs::get_float(std::string_view key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

bool Prefs::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoredValue> Prefs::find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void Prefs::set_int(std::string_view key, int value) {
    set_value(key, value);
}
void Prefs::set_float(std::string_view key, float value) {
    set_value(key, value);
}
void Prefs::set_string(std::string_view key, std::string_view value) {
    set_value(key, std::string(value));
}

std::shared_ptr<Prefs::ChangeFeed> Prefs::watch() {
    auto feed = std::make_shared<ChangeFeed>();
    feeds_.push_back(feed);
    return feed;
}

void Prefs::set_value(std::string_view key, StoredValue value) {
    if (!feeds_.empty()) {
        std::optional<StoredValue> before;
        if (const auto found = values_.find(key); found != values_.end()) before = found->second;
        std::erase_if(feeds_, [](const std::weak_ptr<ChangeFeed>& feed) { return feed.expired(); });
        for (const auto& weak : feeds_) {
            const auto feed = weak.lock();
            // Only the first write since the last take keeps its value from before.
            if (!feed->changes_.contains(key)) feed->changes_.emplace(std::string(key), before);
        }
    }
    if (read_only_) {
        values_.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    queued_.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::commit() {
    in_frame_ = false;
    if (queued_.empty()) return;
    write_queued();
    queued_.clear();
}

void Prefs::write_queued() {
    sqlite3* db = db_.get();
    const auto step_once = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    };
    const auto failure = [&](const std::string& what) {
        // Read the reason before ROLLBACK replaces it.
        std::string reason = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) step_once(rollback_.get());
        return StoreError("save file " + path_ + ": " + what + ": " + reason);
    };
    const auto batch = [&] {
        return std::to_string(queued_.size()) + " values (first key '" + queued_.begin()->first +
               "')";
    };

    if (step_once(begin_.get()) != SQLITE_DONE) throw failure("could not start writing " + batch());
    sqlite3_stmt* upsert = upsert_.get();
    for (const auto& [key, value] : queued_) {
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
        if (const auto* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        const int rc = step_once(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_DONE) throw failure("could not write key '" + key + "'");
    }
    if (step_once(end_.get()) != SQLITE_DONE) throw failure("could not commit " + batch());
}

void Prefs::checkpoint() {
    if (read_only_ || !db_ || path_ == memory_path) return;
    // Passive: it copies what no reader holds and never waits, so it cannot stall on another
    // process reading the save.
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
        throw StoreError("save file " + path_ +
                         ": could not checkpoint its log: " + sqlite3_errmsg(db_.get()));
    }
}

std::vector<std::pair<std::string, StoredValue>> Prefs::entries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace lf
