// Prefs: the platform key-value store (ints, floats, texts) kept in one SQLite table.
// Reads are served from memory; writes are queued and committed once per frame in a single
// transaction, so the writes of one frame reach the save all together or not at all.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lf {

namespace store_detail {
struct DbCloser {
    void operator()(sqlite3* db) const;
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
}  // namespace store_detail

static_assert(sizeof(int) == 4, "stored ints are 32-bit");

// Any failure to open, read or write the save; the message names the file and, where one is
// involved, the key.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The variant index is the stored kind: 0 int, 1 float, 2 text.
using StoredValue = std::variant<int, float, std::string>;

// Told the name of each step of a save's repair as it is reached.
using RepairStep = std::function<void(std::string_view step)>;

// "int", "float" or "text".
std::string_view stored_kind_name(const StoredValue& value);
// Text that parses back to the same value (floats in shortest round-trip form).
std::string format_value(const StoredValue& value);

class Prefs {
  public:
    // ":memory:" gives a private in-memory store. A damaged file is moved aside to
    // "<path>.damaged-<N>" and a fresh save holding its readable values takes its place, built
    // beside it first so that a kill at any moment loses nothing; *message then says so, naming
    // both paths. A repair cut short is finished, and an empty save beside a damaged file that
    // holds values is reported. A save whose file or folder we may not write opens read-only
    // (see read_only()), damaged or not, and *message says progress will not be kept. Throws
    // StoreError when the path cannot be opened at all (nor created, for a missing file).
    // `step` is called at each step of a repair (tests stop it there).
    static Prefs open(const std::string& path, std::string* message = nullptr,
                      const RepairStep& step = {});

    Prefs(Prefs&&) noexcept = default;
    Prefs& operator=(Prefs&& other) noexcept;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Commits what was written outside a frame (tools, start-up); the writes of a frame that
    // never reached its commit (an exception unwound the world) are dropped whole.
    ~Prefs();

    // A key that is absent or holds another kind gives the fallback.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0) const;
    std::string get_string(std::string_view key, std::string_view fallback = "") const;
    bool has_key(std::string_view key) const;
    // The value whatever its kind, for the save editor.
    std::optional<StoredValue> find(std::string_view key) const;

    // Visible to reads at once; reach the file at the next commit(). A write of another kind
    // replaces the key's old value and kind.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void set_value(std::string_view key, StoredValue value);

    // The world's frame: writes from here on belong to the frame until commit() ends it.
    void begin_frame() { in_frame_ = true; }
    // Ends the frame and writes every queued row in one transaction. On failure throws
    // StoreError and keeps the rows queued so a later commit retries them.
    void commit();
    // Copies the write-ahead log into the file, which commits leave to this (a checkpoint takes
    // 10-20 ms: the world asks for it when a scene has loaded or the game pauses, not in a
    // frame). Throws StoreError when the file cannot be written; a reader holding the log only
    // defers it.
    void checkpoint();

    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, StoredValue>> entries() const;

    // The change feed: a watcher's list of the keys written since it last looked, each with the
    // value it held before the first of those writes (none: the key was absent), so that one
    // who watches need not compare the whole save every frame. A feed lives as long as the
    // watcher keeps it.
    using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;
    class ChangeFeed {
      public:
        // The changes since the last take, sorted by key; the feed starts empty again.
        Changes take() { return std::exchange(changes_, {}); }

      private:
        friend class Prefs;
        Changes changes_;
    };
    std::shared_ptr<ChangeFeed> watch();

    const std::string& path() const { return path_; }
    // The file is never touched: writes serve this session's reads only, and commit() is a no-op.
    bool read_only() const { return read_only_; }
    // open() found the file damaged: it was moved aside, or left as it is when read-only.
    bool damaged() const { return damaged_; }

  private:
    using Db = store_detail::Db;
    using Stmt = store_detail::Stmt;

    Prefs() = default;
    static Prefs open_read_only(const std::string& path, const std::string& why,
                                std::string* message);
    void write_queued();
    void close() noexcept;

    std::string path_;
    std::map<std::string, StoredValue, std::less<>> values_;
    std::map<std::string, StoredValue, std::less<>> queued_;
    std::vector<std::weak_ptr<ChangeFeed>> feeds_;
    bool in_frame_ = false;
    bool read_only_ = false;
    bool damaged_ = false;
    // Members are destroyed in reverse order: the statements go before the connection.
    Db db_;
    Stmt begin_;
    Stmt upsert_;
    Stmt end_;
    Stmt rollback_;
};

}  // namespace lf
