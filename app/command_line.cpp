#include "app/command_line.h"

namespace lf {

void CommandLine::add_session_options(CLI::App& command) {
    command.add_option("--assets", assets, "assets folder (scenes/, templates/, config/)");
    command.add_option("--save", save, "save file (default: $XDG_DATA_HOME/lastfuse/save.db)");
    command.add_option("--seed", options.seed, "seed of the random generator");
}

void CommandLine::add_settings_options(CLI::App& command) {
    command.add_option("--config", config_files, "settings file laid over the shipped ones")
        ->check(CLI::ExistingFile);
    command.add_option("--set", options.settings, "one setting, key=value");
    command.add_flag("--shipped-settings", shipped_settings,
                     "the shipped settings alone, without the development profile");
}

void CommandLine::resolve() {
    if (!assets.empty()) options.assets = assets;
    options.config_files.assign(config_files.begin(), config_files.end());
    options.development_profile = !shipped_settings;
}

std::optional<int> parse_words(CLI::App& app, const std::vector<std::string>& words) {
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

}  // namespace lf
