/*
 * Declares the shared options on a CLI11 command and turns the parse into an exit code or a
 * go-ahead. The add functions bind options to members of CommandLine, so that object must outlive
 * the parse, and resolve() must run after it to carry the values into `options`.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace lf {

const CLI::Validator& seed_range() {
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            std::uint64_t seed = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, seed);
            // Each test catches a different input: "-1" and "abc" give an error as no digits
            // match, 18446744073709551616 is out of range, and "12x" stops before the end.
            if (text.empty() || error != std::errc{} || end != last)
                return "expected a whole number from 0 to 18446744073709551615, got " + text;
            return {};
        },
        "0 to 18446744073709551615");
    return validator;
}

void CommandLine::add_session_options(CLI::App& command) {
    command.add_option("--assets", assets, "assets folder (scenes/, templates/, config/)");
    command.add_option("--save", save, "save file (default: $XDG_DATA_HOME/lastfuse/save.db)");
    command.add_option("--seed", options.seed, "seed of the random generator")->check(seed_range());
}

void CommandLine::add_settings_options(CLI::App& command) {
    command.add_option("--config", config_files, "settings file laid over the shipped ones")
        ->check(CLI::ExistingFile);
    command.add_option("--set", options.settings, "one setting, key=value");
    command.add_flag("--shipped-settings", shipped_settings,
                     "the shipped settings alone, without the development profile");
}

void CommandLine::resolve() {
    // Without --assets, the default already in `options` stays.
    if (!assets.empty()) options.assets = assets;
    options.config_files.assign(config_files.begin(), config_files.end());
    options.development_profile = !shipped_settings;
}

std::optional<int> parse_words(CLI::App& app, const std::vector<std::string>& words) {
    // CLI11 takes a vector's arguments from the back, so "bake --check" is passed as "--check",
    // "bake".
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
