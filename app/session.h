// Session: the one place where a world is set up for the game: every component type registered,
// the assets folder as scene source, the save opened. The executable, the scenario runner, the
// tests and the benchmarks all start their worlds here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/settings.h"
#include "engine/core/world.h"

namespace lf {

struct SessionOptions {
    std::filesystem::path assets = {};  // empty: default_assets_dir()
    std::string save = ":memory:";      // a path, or ":memory:"
    std::uint64_t seed = 5489u;
    // Settings: assets/config/settings.json, then dev.json (every address on loopback) unless
    // turned off, then these files in order, then the "key=value" assignments.
    bool development_profile = true;
    std::vector<std::filesystem::path> config_files = {};
    std::vector<std::string> settings = {};
    // Web requests and pings on the system's network (the game itself); otherwise the recording
    // ones, which send nothing.
    bool system_network = false;
};

void register_all_types(TypeRegistry& registry);

// The assets folder: $LASTFUSE_ASSETS, else the one beside the executable's source tree.
std::filesystem::path default_assets_dir();

// A world ready to open a scene. A damaged save is moved aside and a save that cannot be
// written is opened read-only; either is reported in the log.
// Settings that do not load throw SettingsError with every problem, one a line.
std::unique_ptr<World> make_world(const SessionOptions& options);

// Loads the settings layers of `options` into `settings`; the problems, one a line.
std::vector<std::string> load_settings(Settings& settings, const SessionOptions& options);

}  // namespace lf
