// What the game's two programs share on their command lines: the session and settings options
// (`--assets`, `--save`, `--seed`, `--config`, `--set`, `--shipped-settings`) and the parse whose
// usage errors exit 2 whatever the parser's own codes. `lastfuse` runs the headless commands and
// hands `play` to `lastfuse-play`, which holds the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/session.h"

namespace lf {

struct CommandLine {
    SessionOptions options;
    bool shipped_settings = false;
    std::string assets;
    std::string save;
    std::vector<std::string> config_files;

    void add_session_options(CLI::App& command);
    void add_settings_options(CLI::App& command);
    // Lays the parsed assets folder, settings files and profile into `options`.
    void resolve();
};

// A seed: a whole number from 0 to 2^64 - 1. The parser alone would wrap "-1" round and cut a
// number past the top down to it.
const CLI::Validator& seed_range();

// Parses `words` (the arguments after the program's name). The exit code when the command line
// ends here: 0 after printing help, 2 after a usage error; nothing when the command should run.
std::optional<int> parse_words(CLI::App& app, const std::vector<std::string>& words);

}  // namespace lf
