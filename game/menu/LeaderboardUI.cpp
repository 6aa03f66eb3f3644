/*
 * Writes the kept scores into a fixed set of text rows each time the panel is enabled. Scores
 * beyond the number of rows are not shown.
 */
#include "game/menu/LeaderboardUI.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/menu/Click_Pattern.h"
#include "kits/leaderboard/leaderboard.h"

void LeaderboardUI::on_enable() {
    const auto scores = lf::world().service<lf::leaderboard::Leaderboard>().scores();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        lf::Text* row = Rows[i].get();
        if (!row) continue;
        // Spare rows are blanked so no text remains from an earlier showing: 3 scores in 5 rows
        // empty the last two.
        row->text = i < scores.size()
                        ? std::to_string(i + 1) + ".  " + std::to_string(scores[i].score) + "   " +
                              scores[i].reported_at
                        : "";
    }
    if (lf::Text* empty = Empty_Text.get())
        empty->text = scores.empty() ? "No scores reported yet" : "";
}

void LeaderboardUI::Close() {
    Play_Button_Sound();
    game_object().set_active(false);
}
