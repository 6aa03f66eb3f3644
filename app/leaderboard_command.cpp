/*
 * Turns the reports read from a save into ranked lines on `out`, and any exception from the
 * reading into a message on `err` and status 1.
 */
#include "app/leaderboard_command.h"

#include <filesystem>
#include <stdexcept>

#include "kits/leaderboard/leaderboard.h"

namespace lf {

int run_leaderboard(const std::string& save_path, std::ostream& out, std::ostream& err) {
    // With an error code the check cannot throw on an unreadable path; such a path counts as no
    // save.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(save_path, ec)) {
        err << save_path << ": no save file here\n";
        return 1;
    }
    try {
        const auto scores = leaderboard::read_scores(save_path);
        if (scores.empty()) out << "no scores reported\n";
        int rank = 0;
        for (const auto& s : scores) {
            out << ++rank << ". " << s.board << " " << s.score << " " << s.reported_at << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace lf
