// lastfuse-play: the game in a window. `lastfuse play ...` runs this program with the same
// arguments, so the window libraries load only for play.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/store/save_location.h"
#include "frontend/play_command.h"

int main(int argc, char** argv) {
    CLI::App app{"Last Fuse", "lastfuse"};
    app.require_subcommand(1);

    lf::CommandLine line;
    CLI::App* play = app.add_subcommand("play", "play the game");
    line.add_session_options(*play);
    line.add_settings_options(*play);
    lf::PlayRequest play_request;
    lf::add_play_options(*play, play_request);

    if (const auto code = lf::parse_words(app, {argv + 1, argv + argc})) return *code;

    line.resolve();
    // The window plays on the player's own save and network.
    // A window script, like a scenario, starts from an empty save unless given one.
    const std::string unsaved = play_request.script.empty() ? lf::default_save_path() : ":memory:";
    line.options.save = line.save.empty() ? unsaved : line.save;
    line.options.system_network = true;
    try {
        return lf::run_play(line.options, play_request, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Settings that do not load, or a save location that cannot be made.
        std::cerr << e.what() << "\n";
        return 1;
    }
}
