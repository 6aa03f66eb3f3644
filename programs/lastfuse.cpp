// lastfuse: the game's commands. autoplay, bake, check, prefs, scenario, replay and leaderboard
// run here headless, without loading a window library; play runs lastfuse-play, the window's
// program beside this one, with the same arguments.
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_command.h"
#include "app/bake_command.h"
#include "app/check_command.h"
#include "app/command_line.h"
#include "app/leaderboard_command.h"
#include "app/prefs_command.h"
#include "app/replay/replay_command.h"
#include "app/scenario/scenario_runner.h"
#include "app/session.h"
#include "engine/store/save_location.h"
#include "programs/play_program.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "play") return lf::run_play_program(argv);

    CLI::App app{"Last Fuse", "lastfuse"};
    app.require_subcommand(1);

    lf::CommandLine line;
    lf::SessionOptions& options = line.options;
    std::string& assets = line.assets;
    // Listed for --help only: the window's program parses its own options.
    app.add_subcommand("play", "play the game in a window (lastfuse play --help for its options)")
        ->allow_extras();
    CLI::App* autoplay = app.add_subcommand("autoplay", "play headless and print what happens");
    line.add_session_options(*autoplay);
    line.add_settings_options(*autoplay);
    lf::AutoplayRequest autoplay_request;
    lf::add_autoplay_options(*autoplay, autoplay_request);

    CLI::App* check =
        app.add_subcommand("check", "load every scene and template and report errors");
    check->add_option("--assets", assets, "assets folder");

    std::vector<std::string> bake_scenes;
    bool bake_check = false;
    CLI::App* bake = app.add_subcommand(
        "bake", "bake each scene's navigation mesh into scenes/NAME.navmesh beside it");
    bake->add_option("scenes", bake_scenes, "scenes to bake (default: every scene)");
    bake->add_option("--assets", assets, "assets folder");
    bake->add_flag("--check", bake_check, "write nothing; fail on a mesh that is not current");

    lf::PrefsRequest prefs;
    CLI::App* prefs_command = &lf::add_prefs_command(app, prefs);

    std::vector<std::string> scenario_files;
    CLI::App* scenario = app.add_subcommand("scenario", "play scripted sessions and check them");
    // A missing file is reported and counted by the runner itself.
    scenario->add_option("files", scenario_files, "scenario files")->required();
    scenario->add_option("--assets", assets, "assets folder");
    scenario->add_option("--seed", options.seed, "seed of the random generator")
        ->check(lf::seed_range());
    line.add_settings_options(*scenario);

    lf::ReplayRequest replay_request;
    CLI::App* replay =
        app.add_subcommand("replay", "play a recorded session back (headless, or --window)");
    replay->add_option("--assets", assets, "assets folder");
    lf::add_replay_options(*replay, replay_request);

    std::string leaderboard_save;
    CLI::App* leaderboard =
        app.add_subcommand("leaderboard", "list the score reports kept in a save, best first");
    leaderboard->add_option("--save", leaderboard_save,
                            "save file (default: $XDG_DATA_HOME/lastfuse/save.db)");

    // Usage errors exit 2 and failures 1 on every subcommand, whatever the parser's own codes.
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && words.front() == "prefs") words = lf::prefs_words(words);
    if (const auto code = lf::parse_words(app, words)) return *code;

    line.resolve();
    if (*prefs_command) return lf::execute_prefs_request(prefs, std::cout, std::cerr);
    if (*check)
        return lf::run_check(options.assets.empty() ? lf::default_assets_dir() : options.assets,
                             std::cout);
    if (*bake) {
        return lf::run_bake(options.assets.empty() ? lf::default_assets_dir() : options.assets,
                            bake_scenes, bake_check, std::cout);
    }
    try {
        if (*leaderboard) {
            return lf::run_leaderboard(
                leaderboard_save.empty() ? lf::default_save_path() : leaderboard_save, std::cout,
                std::cerr);
        }
        if (*scenario) return lf::run_scenarios(scenario_files, options, std::cout);
        if (*replay) {
            if (replay_request.window) {
                auto words = lf::window_replay_words(replay_request);
                if (!line.assets.empty()) words.insert(words.end(), {"--assets", line.assets});
                return lf::run_play_program(words);
            }
            return lf::run_replay(replay_request, options, std::cout, std::cerr);
        }
        // What is left is autoplay. Runs start from an empty in-memory save unless a file is named.
        autoplay_request.seed = options.seed;
        autoplay_request.save = line.save;
        return lf::run_autoplay(autoplay_request, options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Settings that do not load, or a save location that cannot be made.
        std::cerr << e.what() << "\n";
        return 1;
    }
}
