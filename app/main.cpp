// lastfuse: the game's one executable. Subcommands: play (the window), autoplay, check, prefs,
// scenario, leaderboard.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_command.h"
#include "app/check_command.h"
#include "app/leaderboard_command.h"
#include "app/prefs_command.h"
#include "app/scenario/scenario_runner.h"
#include "app/session.h"
#include "engine/store/save_location.h"
#include "frontend/play_command.h"

namespace {

// The parser would wrap "-1" round and cut a number past the top down to it.
const CLI::Validator seed_range(
    [](std::string& text) -> std::string {
        // from_chars on an unsigned type takes no sign, so "-1" stops at once with an error;
        // 18446744073709551616, one past the top, gives result_out_of_range; "12x" parses but
        // leaves `end` short of `last`. None of the three reaches the option.
        std::uint64_t seed = 0;
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(text.data(), last, seed);
        if (text.empty() || error != std::errc{} || end != last)
            return "expected a whole number from 0 to 18446744073709551615, got " + text;
        // CLI11 takes an empty string from a validator as acceptance and a non-empty one as the
        // error text.
        return {};
    },
    "0 to 18446744073709551615");

}  // namespace

// Declares every subcommand against local variables, parses once, then hands the filled values to
// the subcommand that was given. The variables are bound by reference, so they have to outlive
// app.parse().
int main(int argc, char** argv) {
    CLI::App app{"Last Fuse"};
    // Exactly one subcommand has to be given; a bare `lastfuse` is a usage error. The dispatch
    // below leans on this when it takes what is left to be play.
    app.require_subcommand(1);

    lf::SessionOptions options;
    bool shipped_settings = false;
    // `assets`, `save` and the settings variables are shared by several subcommands. One run
    // parses one subcommand, so they do not overwrite each other.
    std::string assets;
    std::string save;
    auto add_session_options = [&](CLI::App& command) {
        command.add_option("--assets", assets, "assets folder (scenes/, templates/, config/)");
        command.add_option("--save", save, "save file (default: $XDG_DATA_HOME/lastfuse/save.db)");
        command.add_option("--seed", options.seed, "seed of the random generator")
            ->check(seed_range);
    };
    std::vector<std::string> config_files;
    auto add_settings_options = [&](CLI::App& command) {
        command.add_option("--config", config_files, "settings file laid over the shipped ones")
            ->check(CLI::ExistingFile);
        command.add_option("--set", options.settings, "one setting, key=value");
        command.add_flag("--shipped-settings", shipped_settings,
                         "the shipped settings alone, without the development profile");
    };

    CLI::App* play = app.add_subcommand("play", "play the game");
    add_session_options(*play);
    add_settings_options(*play);
    lf::PlayRequest play_request;
    lf::add_play_options(*play, play_request);
    CLI::App* autoplay = app.add_subcommand("autoplay", "play headless and print what happens");
    add_session_options(*autoplay);
    add_settings_options(*autoplay);
    lf::AutoplayRequest autoplay_request;
    lf::add_autoplay_options(*autoplay, autoplay_request);

    CLI::App* check =
        app.add_subcommand("check", "load every scene and template and report errors");
    check->add_option("--assets", assets, "assets folder");

    lf::PrefsRequest prefs;
    CLI::App* prefs_command = &lf::add_prefs_command(app, prefs);

    std::vector<std::string> scenario_files;
    CLI::App* scenario = app.add_subcommand("scenario", "play scripted sessions and check them");
    // A missing file is reported and counted by the runner itself.
    scenario->add_option("files", scenario_files, "scenario files")->required();
    scenario->add_option("--assets", assets, "assets folder");
    scenario->add_option("--seed", options.seed, "seed of the random generator")->check(seed_range);
    add_settings_options(*scenario);

    // Kept apart from `save`, which belongs to the session options of play and autoplay.
    std::string leaderboard_save;
    CLI::App* leaderboard =
        app.add_subcommand("leaderboard", "list the score reports kept in a save, best first");
    leaderboard->add_option("--save", leaderboard_save,
                            "save file (default: $XDG_DATA_HOME/lastfuse/save.db)");

    // Usage errors exit 2 and failures 1 on every subcommand, whatever the parser's own codes.
    std::vector<std::string> words(argv + 1, argv + argc);
    // Must happen before the parse: without the "--" that prefs_words() puts in, a value such as
    // -5 would be read as an option. Other subcommands keep their words untouched.
    if (!words.empty() && words.front() == "prefs") words = lf::prefs_words(words);
    // The vector form of parse() takes words from the back, so the first word has to stand last:
    // {"prefs", "list"} goes in as {"list", "prefs"}.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        // Help arrives as an exception too. It is caught ahead of ParseError, its base class, so
        // that asking for help does not end with status 2.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its return value, the parser's own code, is dropped.
        app.exit(e);
        return 2;
    }

    // Without --assets, options.assets keeps the value SessionOptions gave it.
    if (!assets.empty()) options.assets = assets;
    options.config_files.assign(config_files.begin(), config_files.end());
    // The flag is the negative of the option: the development profile is on unless
    // --shipped-settings was given.
    options.development_profile = !shipped_settings;
    // An App converts to true when it was parsed, which is how the given subcommand is found here
    // and below.
    if (*prefs_command) return lf::execute_prefs_request(prefs, std::cout, std::cerr);
    if (*check)
        return lf::run_check(options.assets.empty() ? lf::default_assets_dir() : options.assets,
                             std::cout);
    try {
        if (*leaderboard) {
            return lf::run_leaderboard(
                leaderboard_save.empty() ? lf::default_save_path() : leaderboard_save, std::cout,
                std::cerr);
        }
        if (*scenario) return lf::run_scenarios(scenario_files, options, std::cout);
        if (*autoplay) {
            // Runs start from an empty in-memory save unless a file is named.
            autoplay_request.seed = options.seed;
            autoplay_request.save = save;
            return lf::run_autoplay(autoplay_request, options, std::cout, std::cerr);
        }
        // What is left is play: the window, on the player's own save and network.
        options.save = save.empty() ? lf::default_save_path() : save;
        options.system_network = true;
        return lf::run_play(options, play_request, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Settings that do not load, or a save location that cannot be made.
        std::cerr << e.what() << "\n";
        return 1;
    }
}
