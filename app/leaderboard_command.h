// `lastfuse leaderboard [--save PATH]`: lists the score reports kept in a save, best first, one
// a line: "RANK. BOARD SCORE REPORTED_AT".
#pragma once

#include <ostream>
#include <string>

namespace lf {

// Exit status: 0 when the save could be read (with or without reports), 1 otherwise.
int run_leaderboard(const std::string& save_path, std::ostream& out, std::ostream& err);

}  // namespace lf
