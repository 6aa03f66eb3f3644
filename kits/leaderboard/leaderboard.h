// Leaderboard: the game-services SDK stand-in. A score report goes to a leaderboard by id; the
// stand-in records "leaderboard_report ID SCORE" with the ad requests (kits/ads/stand_in.h) and
// keeps the report in the save database, in its own table beside the key-value store:
//   leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, reported_at TEXT NOT NULL)
// `lastfuse leaderboard [--save PATH]` lists the reports best first.
//
// Use:  lf::world().service<lf::leaderboard::Leaderboard>().report_score(id, score);
// The completion callback, if given, runs at the end of the frame with whether the report was
// kept. An in-memory or read-only save keeps its reports in memory, for the session.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

struct sqlite3;

namespace lf::leaderboard {

struct Score {
    std::string board;
    int score = 0;
    std::string reported_at;  // local time "YYYY-MM-DD HH:MM:SS"
};

class Leaderboard final : public WorldService {
  public:
    explicit Leaderboard(World& world);
    ~Leaderboard() override;
    Leaderboard(const Leaderboard&) = delete;
    Leaderboard& operator=(const Leaderboard&) = delete;

    void report_score(const std::string& board, int score,
                      std::function<void(bool kept)> done = {});
    // Every report, best first (ties: the earlier first).
    std::vector<Score> scores() const;

  private:
    bool keep(const Score& score);

    World& world_;
    sqlite3* db_ = nullptr;  // null for an in-memory or read-only save
    std::vector<Score> memory_;
};

// The reports in a save file, best first. Throws std::runtime_error naming the file when it
// cannot be read; a save without reports gives none.
std::vector<Score> read_scores(const std::string& save_path);

}  // namespace lf::leaderboard
