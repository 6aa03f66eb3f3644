// `lastfuse autoplay`: the bot plays missions headless. One run prints its transcript; several
// runs (or several levels) print a table per level: win rate, mean and worst time, damage taken,
// kills and the endings by kind, as text or JSON, and optionally as an SVG chart.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/session.h"

namespace CLI {
class App;
}

namespace lf {

struct AutoplayRequest {
    bool campaign = false;  // the whole game from an empty save, through the menu
    int first = 0;          // the campaign's first levels only; 0: all of them
    int mission = 1;
    std::vector<int> levels;  // empty: level 1
    std::uint64_t seed = 1;
    int runs = 1;
    bool json = false;
    std::string plot;  // an SVG file to draw the table into
    std::string speed = "fast";
    std::string save;    // empty: an in-memory save for each run
    std::string record;  // a replay file for the one run
    std::string audio_out;  // a WAV file of what the player heard in the first run
};

void add_autoplay_options(CLI::App& command, AutoplayRequest& request);

int run_autoplay(const AutoplayRequest& request, SessionOptions session, std::ostream& out,
                 std::ostream& progress);

}  // namespace lf
