// Session: the one place where a world is set up for the game: every component type registered,
// the assets folder as scene source, the save opened. The executable, the scenario runner, the
// tests and the benchmarks all start their worlds here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace lf {

struct SessionOptions {
    std::filesystem::path assets;   // empty: default_assets_dir()
    std::string save = ":memory:";  // a path, or ":memory:"
    std::uint64_t seed = 5489u;
};

void register_all_types(TypeRegistry& registry);

// The assets folder: $LASTFUSE_ASSETS, else the one beside the executable's source tree.
std::filesystem::path default_assets_dir();

// A world ready to open a scene. A damaged save is moved aside and reported in the log.
std::unique_ptr<World> make_world(const SessionOptions& options);

}  // namespace lf
