/*
 * Keeps score reports and lists them best first, in the SQLite save file when it can be written
 * and in a vector otherwise. The constructor settles which: db_ is open only for a writable file
 * save, and the other methods branch on it. A report is stored at once inside report_score, while
 * its callback waits in the ads StandIn for a frame end. read_scores works without a world, on a
 * connection of its own, and shares the query with Leaderboard::scores.
 */
#include "kits/leaderboard/leaderboard.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/store/prefs.h"
#include "kits/ads/stand_in.h"

namespace lf::leaderboard {

namespace {

// An in-memory save has no file to keep reports in; a read-only one must be left as it is.
bool kept_in_memory(World& world) {
    const std::string& path = world.prefs().path();
    return path.empty() || path == ":memory:" || world.prefs().read_only();
}

constexpr const char* create_table =
    "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, "
    "reported_at TEXT NOT NULL)";
// rowid grows with each insert here, so equal scores come out in the order they were reported.
constexpr const char* select_best =
    "SELECT board, score, reported_at FROM leaderboard ORDER BY score DESC, rowid ASC";

void sort_best_first(std::vector<Score>& scores) {
    // Stability gives the in-memory list the same tie order as the query: reports of 50, 80, 50
    // become 80, first 50, second 50.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const Score& a, const Score& b) { return a.score > b.score; });
}

std::vector<Score> select_all(sqlite3* db, const std::string& file) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, select_best, -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(file + ": cannot read the leaderboard: " + sqlite3_errmsg(db));
    // Finalizes the statement on every way out, the throw below included.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, sqlite3_finalize);
    std::vector<Score> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* board = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const auto* at = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2));
        // SQLite returns a null pointer for a NULL column or when out of memory, and a std::string
        // cannot be built from null. The text is copied here because the pointers last only until
        // the next step.
        out.push_back({board ? board : "", sqlite3_column_int(stmt.get(), 1), at ? at : ""});
    }
    // The loop also ends on an error; throwing then keeps a partial list from passing for the
    // whole one.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(file + ": cannot read the leaderboard: " + sqlite3_errmsg(db));
    return out;
}

}  // namespace

Leaderboard::Leaderboard(World& world) : world_(world) {
    if (kept_in_memory(world)) return;
    const std::string& path = world.prefs().path();
    // Without SQLITE_OPEN_CREATE a missing file is an error and no new one is made. The busy
    // timeout lets a statement wait up to 2000 ms for another connection's lock before it fails.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(db_, 2000) != SQLITE_OK ||
        sqlite3_exec(db_, create_table, nullptr, nullptr, nullptr) != SQLITE_OK) {
        world.log().error(path + ": leaderboard reports cannot be kept: " +
                          (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // A failed open can still leave a handle that must be closed, but only after its error
        // message has been read. The null db_ then makes keep refuse reports.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Leaderboard::~Leaderboard() {
    sqlite3_close(db_);
}

void Leaderboard::report_score(const std::string& board, int score,
                               std::function<void(bool kept)> done) {
    ads::StandIn& stand_in = world_.service<ads::StandIn>();
    stand_in.record("leaderboard_report " + board + " " + std::to_string(score));
    // The outcome is known before the callback is queued, so `done` receives a plain copy of it
    // and does not touch the database.
    const bool kept = keep({board, score, world_.platform().clock.now().to_iso()});
    if (done) stand_in.deliver([done = std::move(done), kept] { done(kept); });
}

bool Leaderboard::keep(const Score& score) {
    if (kept_in_memory(world_)) {
        memory_.push_back(score);
        return true;
    }
    // A file save whose database could not be opened: the constructor has already logged why, so
    // the report is refused without another error line.
    if (!db_) return false;
    const std::string& path = world_.prefs().path();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO leaderboard(board, score, reported_at) VALUES(?,?,?)",
                           -1, &raw, nullptr) != SQLITE_OK) {
        world_.log().error(path + ": leaderboard report not kept: " + sqlite3_errmsg(db_));
        return false;
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, sqlite3_finalize);
    // Parameters count from 1, unlike the result columns in select_all, which count from 0.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(stmt.get(), 1, score.board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt.get(), 2, score.score);
    sqlite3_bind_text(stmt.get(), 3, score.reported_at.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
        world_.log().error(path + ": leaderboard report not kept: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<Score> Leaderboard::scores() const {
    // After a failed open memory_ is empty too, so the list is empty and nothing is thrown.
    if (!db_) {
        std::vector<Score> out = memory_;
        sort_best_first(out);
        return out;
    }
    return select_all(db_, world_.prefs().path());
}

std::vector<Score> read_scores(const std::string& save_path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(save_path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes the handle before rc is checked, since a failed open may still need closing.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(
            save_path + ": cannot open the save: " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    }
    sqlite3_stmt* probe = nullptr;
    // SQLite reads the file lazily, so one that is not a database passes the open and fails here.
    if (sqlite3_prepare_v2(db.get(), "SELECT 1 FROM sqlite_master WHERE name = 'leaderboard'", -1,
                           &probe, nullptr) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db.get());
        throw std::runtime_error(save_path + ": not a readable save: " + why);
    }
    const bool has_table = sqlite3_step(probe) == SQLITE_ROW;
    // Must come before the connection closes: sqlite3_close refuses while a statement is
    // unfinalized.
    sqlite3_finalize(probe);
    // select_all would throw on a missing table, as its query could not be prepared.
    if (!has_table) return {};
    return select_all(db.get(), save_path);
}

}  // namespace lf::leaderboard
