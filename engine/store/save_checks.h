// Save checks: how an opened save file is read and judged before anything trusts it, shared by
// the writable and the read-only opening. Internal to engine/store.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/store/prefs.h"

namespace lf::store_detail {

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

// The file is there but its contents cannot be trusted, as opposed to a file we cannot reach at
// all (StoreError), which must never be moved aside.
struct DamagedFile {
    std::string reason;
};

// A file whose every check passed but some rows: the good rows, to carry on with.
struct BadRows {
    ValueMap good;
    std::size_t bad = 0;
    std::string reason;  // why the first bad row cannot be read
};

// Routes an SQLite result of the opening checks: damage throws DamagedFile, anything else
// (locked, I/O error, out of memory) a StoreError naming `path`.
void check_open_step(sqlite3* db, int rc, const std::string& path, std::string_view doing);

Stmt prepare(sqlite3* db, const std::string& path, std::string_view sql, std::string_view doing,
             unsigned flags = 0);
void run(sqlite3* db, const std::string& path, std::string_view sql, std::string_view doing);
std::string single_text(sqlite3* db, const std::string& path, std::string_view sql,
                        std::string_view doing);

struct Checked {
    ValueMap values;
    bool has_table = false;  // false for a file without the prefs table yet
};

// Reads only: the integrity check, the prefs table's shape, then every row. Throws DamagedFile
// when the file cannot be trusted and BadRows when only some rows are unreadable.
Checked read_checked(sqlite3* db, const std::string& path);

}  // namespace lf::store_detail
