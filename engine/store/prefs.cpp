#include "engine/store/prefs.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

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
using store_detail::Db;
using store_detail::Stmt;
using ValueMap = std::map<std::string, StoredValue, std::less<>>;

constexpr std::string_view memory_path = ":memory:";

// NORMAL in WAL mode: a commit that returned survives a killed or crashed process (the SIGKILL
// test), and the file is never corrupt; a power cut may lose the last frames' commits, which
// are synced at the next checkpoint. FULL syncs every commit and put the 99th percentile of a
// three-write frame's commit at about 8 ms on a real disk, far past a frame's budget.
constexpr const char* synchronous_pragma = "PRAGMA synchronous = NORMAL";

// Only another process (a second game, the save inspector) ever holds the write lock, and only
// for one short transaction.
constexpr int busy_timeout_ms = 1000;

// Thrown inside open() only: the file is there but its contents cannot be trusted, as opposed
// to a file we cannot reach at all (StoreError), which must never be moved aside.
struct DamagedFile {
    std::string reason;
};

bool is_damage_code(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Routes an SQLite result of the opening checks: damage goes to DamagedFile, anything else
// (locked, I/O error, out of memory) is a StoreError that leaves the file alone.
void check_open_step(sqlite3* db, int rc, const std::string& path, std::string_view doing) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::string reason = std::string(doing) + ": " + sqlite3_errmsg(db);
    if (is_damage_code(rc)) throw DamagedFile{std::move(reason)};
    throw StoreError("save file " + path + ": could not " + reason);
}

Stmt prepare(sqlite3* db, const std::string& path, std::string_view sql, std::string_view doing,
             unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
    Stmt stmt(raw);
    check_open_step(db, rc, path, doing);
    return stmt;
}

void run(sqlite3* db, const std::string& path, std::string_view sql, std::string_view doing) {
    Stmt stmt = prepare(db, path, sql, doing);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    check_open_step(db, rc, path, doing);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

std::string single_text(sqlite3* db, const std::string& path, std::string_view sql,
                        std::string_view doing) {
    Stmt stmt = prepare(db, path, sql, doing);
    const int rc = sqlite3_step(stmt.get());
    check_open_step(db, rc, path, doing);
    return rc == SQLITE_ROW ? column_text(stmt.get(), 0) : std::string();
}

bool same_text_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// False when the file has no prefs table yet.
bool check_table(sqlite3* db, const std::string& path) {
    const std::string type =
        single_text(db, path, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE",
                    "read the schema");
    if (type.empty()) return false;
    if (type != "table") throw DamagedFile{"'prefs' is a " + type + ", not a table"};

    struct Column {
        std::string_view name;
        std::string_view type;
        int not_null;
        int primary_key;
    };
    constexpr std::array<Column, 3> expected{{
        {"key", "TEXT", 0, 1},
        {"kind", "INTEGER", 1, 0},
        {"value", "", 0, 0},
    }};
    Stmt info = prepare(db, path, "PRAGMA table_info(prefs)", "read the prefs table shape");
    std::size_t count = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        if (count == expected.size()) break;
        const Column& want = expected[count++];
        const bool matches = same_text_nocase(column_text(info.get(), 1), want.name) &&
                             same_text_nocase(column_text(info.get(), 2), want.type) &&
                             (want.not_null == 0 || sqlite3_column_int(info.get(), 3) != 0) &&
                             sqlite3_column_int(info.get(), 5) == want.primary_key;
        if (!matches) {
            throw DamagedFile{"the prefs table has the wrong shape (column " +
                              std::to_string(count) + " is '" + column_text(info.get(), 1) + " " +
                              column_text(info.get(), 2) + "')"};
        }
    }
    check_open_step(db, rc, path, "read the prefs table shape");
    if (count != expected.size() || rc == SQLITE_ROW) {
        throw DamagedFile{"the prefs table has the wrong shape (" +
                          std::string(rc == SQLITE_ROW ? "more" : "fewer") + " than 3 columns)"};
    }
    return true;
}

StoredValue read_value(sqlite3_stmt* rows, const std::string& key) {
    const auto unreadable = [&](std::string_view why) {
        return DamagedFile{"row '" + key + "' is unreadable: " + std::string(why)};
    };
    if (sqlite3_column_type(rows, 1) != SQLITE_INTEGER) throw unreadable("kind is not a number");
    const sqlite3_int64 kind = sqlite3_column_int64(rows, 1);
    const int type = sqlite3_column_type(rows, 2);
    switch (kind) {
        case 0: {
            const sqlite3_int64 value = sqlite3_column_int64(rows, 2);
            if (type != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                throw unreadable("not a 32-bit integer");
            }
            return static_cast<int>(value);
        }
        case 1: {
            // SQLite stores a bound NaN as NULL.
            if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            // The sqlite3 client stores a typed 5 as an integer.
            if (type == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_int64(rows, 2));
            const double value = sqlite3_column_double(rows, 2);
            if (type != SQLITE_FLOAT ||
                (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())) {
                throw unreadable("not a 32-bit float");
            }
            return static_cast<float>(value);
        }
        case 2:
            if (type != SQLITE_TEXT) throw unreadable("not a text");
            return column_text(rows, 2);
        default:
            throw unreadable("unknown kind " + std::to_string(kind));
    }
}

struct Rows {
    ValueMap good;
    std::size_t bad = 0;
    std::string first_bad;  // why the first bad row cannot be read
};

Rows load_rows(sqlite3* db, const std::string& path) {
    Rows rows;
    Stmt select = prepare(db, path, "SELECT key, kind, value FROM prefs", "read the saved values");
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        try {
            if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
                throw DamagedFile{"a row has a key that is not a text"};
            }
            std::string key = column_text(select.get(), 0);
            StoredValue value = read_value(select.get(), key);
            rows.good.emplace(std::move(key), std::move(value));
        } catch (const DamagedFile& bad) {
            if (rows.bad++ == 0) rows.first_bad = bad.reason;
        }
    }
    check_open_step(db, rc, path, "read the saved values");
    return rows;
}

// A file whose every check passed but some rows: the good rows, to carry into a fresh save.
struct BadRows {
    ValueMap good;
    std::size_t bad = 0;
    std::string reason;
};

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
    if (sqlite3_db_readonly(db, "main") == 1) {
        throw StoreError("could not open save file " + path + ": it is read-only");
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // Closing a connection normally checkpoints its WAL into the file; a damaged file is kept
    // as found, so that only happens once the checks pass.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Every check reads only: until they pass, the file must stay byte for byte as found.
    const std::string integrity =
        single_text(db, path, "PRAGMA integrity_check", "check the file's integrity");
    if (integrity != "ok") throw DamagedFile{"integrity check failed: " + integrity};
    const bool has_table = check_table(db, path);
    if (has_table) {
        Rows rows = load_rows(db, path);
        if (rows.bad > 0) throw BadRows{std::move(rows.good), rows.bad, std::move(rows.first_bad)};
        opened.values = std::move(rows.good);
    }

    const std::string mode =
        single_text(db, path, "PRAGMA journal_mode = WAL", "switch to WAL journal mode");
    if (path != memory_path && mode != "wal") {
        throw StoreError("save file " + path + ": could not switch to WAL journal mode (got '" +
                         mode + "')");
    }
    run(db, path, synchronous_pragma, "set the sync mode");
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

// The companions move with the file under matching names, so SQLite can still open the moved
// copy with its unmerged WAL; left behind, a stale WAL would be replayed into the fresh save.
constexpr std::array<std::string_view, 3> companion_suffixes{"-wal", "-shm", "-journal"};

std::string move_aside(const std::string& path) {
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".damaged-" + std::to_string(n);
        bool taken = path_taken(target);
        for (std::string_view suffix : companion_suffixes) {
            taken = taken || path_taken(target + std::string(suffix));
        }
        if (!taken) break;
    }
    const auto move = [&](const std::string& from, const std::string& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            throw StoreError("save file " + path + " is damaged but could not be moved to " + to +
                             ": " + ec.message());
        }
    };
    move(path, target);
    for (std::string_view suffix : companion_suffixes) {
        if (path_taken(path + std::string(suffix))) {
            move(path + std::string(suffix), target + std::string(suffix));
        }
    }
    return target;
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

Prefs Prefs::open(const std::string& path, std::string* message) {
    if (message) message->clear();
    if (path != memory_path) prepare_location(path);
    Opened opened;
    ValueMap carried;
    // A damaged file goes aside and a fresh save starts in its place; returns where it went.
    const auto start_fresh = [&](const std::string& reason) {
        if (path == memory_path) throw StoreError("in-memory save: " + reason);
        std::string moved = move_aside(path);
        try {
            opened = open_checked(path);
        } catch (const DamagedFile& again) {
            throw StoreError("save file " + path +
                             ": a fresh save could not be started: " + again.reason);
        }
        return moved;
    };
    try {
        opened = open_checked(path);
    } catch (const BadRows& bad) {
        const std::string moved = start_fresh(bad.reason);
        carried = bad.good;
        if (message) {
            *message = "save file " + path + " was damaged (" + bad.reason + "); moved it to " +
                       moved + " and started a fresh save with the " +
                       std::to_string(carried.size()) + " readable values kept, " +
                       std::to_string(bad.bad) + " unreadable dropped";
        }
    } catch (const DamagedFile& damaged) {
        const std::string moved = start_fresh(damaged.reason);
        if (message) {
            *message = "save file " + path + " was damaged (" + damaged.reason + "); moved it to " +
                       moved + " and started a fresh save";
        }
    }
    Prefs prefs;
    prefs.path_ = path;
    prefs.values_ = std::move(opened.values);
    prefs.db_ = std::move(opened.db);
    prefs.begin_ = std::move(opened.begin);
    prefs.upsert_ = std::move(opened.upsert);
    prefs.end_ = std::move(opened.end);
    prefs.rollback_ = std::move(opened.rollback);
    if (!carried.empty()) {
        for (auto& [key, value] : carried) prefs.set_value(key, std::move(value));
        prefs.commit();
    }
    return prefs;
}

Prefs& Prefs::operator=(Prefs&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        values_ = std::move(other.values_);
        queued_ = std::move(other.queued_);
        in_frame_ = other.in_frame_;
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

void Prefs::set_value(std::string_view key, StoredValue value) {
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

std::vector<std::pair<std::string, StoredValue>> Prefs::entries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace lf
