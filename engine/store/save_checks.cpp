/*
 * Decides whether an open SQLite connection holds a usable save and, if so, loads it into memory.
 * read_checked() drives the passes in order: integrity, table shape, then rows; a pass that fails
 * throws and so stops the later ones. Below them, prepare(), run() and single_text() hand SQLite's
 * result codes to check_open_step(), which turns a failure into one of two exception types.
 * Trouble within a single row is caught and counted in load_rows(), so one bad row does not hide
 * the good ones.
 */
#include "engine/store/save_checks.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace lf::store_detail {

namespace {

// With extended result codes on, the low byte still holds the primary code: SQLITE_CORRUPT_INDEX
// is 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
bool is_damage_code(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string column_text(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, because fetching may convert the value to UTF-8
    // and change its length. The count keeps embedded zero bytes; a NULL column becomes an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

}  // namespace

void check_open_step(sqlite3* db, int rc, const std::string& path, std::string_view doing) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::string reason = std::string(doing) + ": " + sqlite3_errmsg(db);
    if (is_damage_code(rc)) throw DamagedFile{std::move(reason)};
    throw StoreError("save file " + path + ": could not " + reason);
}

Stmt prepare(sqlite3* db, const std::string& path, std::string_view sql, std::string_view doing,
             unsigned flags) {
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

// Takes the first row's first column and ignores later rows; no row at all gives an empty string,
// which check_table() reads as a missing table.
std::string single_text(sqlite3* db, const std::string& path, std::string_view sql,
                        std::string_view doing) {
    Stmt stmt = prepare(db, path, sql, doing);
    const int rc = sqlite3_step(stmt.get());
    check_open_step(db, rc, path, doing);
    return rc == SQLITE_ROW ? column_text(stmt.get(), 0) : std::string();
}

namespace {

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
        // A fourth column leaves the loop with rc still SQLITE_ROW, which the test after the loop
        // reads as too many; a table of two ends it with SQLITE_DONE and count 2, too few.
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
    // Read as 64 bits, since a 32-bit read would cut 4294967296 down to 0 and pass it off as an
    // int.
    const sqlite3_int64 kind = sqlite3_column_int64(rows, 1);
    // Taken before an accessor touches the value column, as a conversion can make the reported
    // type meaningless.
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
            // An infinity is let through, as float has one too; a finite 1e39 is refused because
            // it exceeds the float range of about 3.4e38.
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
            // SQLite allows NULL in a TEXT PRIMARY KEY, so the key's type needs its own test.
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
    // Damage met while stepping is thrown from here, outside the per-row catch, so the rows
    // gathered so far are discarded with it.
    check_open_step(db, rc, path, "read the saved values");
    return rows;
}

}  // namespace

Checked read_checked(sqlite3* db, const std::string& path) {
    const std::string integrity =
        single_text(db, path, "PRAGMA integrity_check", "check the file's integrity");
    if (integrity != "ok") throw DamagedFile{"integrity check failed: " + integrity};
    Checked checked;
    checked.has_table = check_table(db, path);
    if (checked.has_table) {
        Rows rows = load_rows(db, path);
        if (rows.bad > 0) throw BadRows{std::move(rows.good), rows.bad, std::move(rows.first_bad)};
        checked.values = std::move(rows.good);
    }
    return checked;
}

}  // namespace lf::store_detail
