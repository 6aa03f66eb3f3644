#include "app/session.h"

#include <cstdlib>

#include "engine/engine_types.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"
#include "engine/store/prefs.h"
#include "game/game_types.h"
#include "kits/kit_types.h"

namespace lf {

void register_all_types(TypeRegistry& registry) {
    register_engine_types(registry);
    register_kit_types(registry);
    register_game_types(registry);
}

std::filesystem::path default_assets_dir() {
    if (const char* env = std::getenv("LASTFUSE_ASSETS"); env && *env) return env;
    return LASTFUSE_SOURCE_ASSETS;
}

std::unique_ptr<World> make_world(const SessionOptions& options) {
    auto world = std::make_unique<World>(options.seed);
    register_all_types(world->types());
    // Ready before the first scene opens, so each scene's navigation mesh is built as it loads.
    world->service<Navigation>();
    world->set_scene_source(std::make_unique<AssetLibrary>(
        options.assets.empty() ? default_assets_dir() : options.assets));
    if (options.save != ":memory:") {
        std::string message;
        world->set_prefs(std::make_unique<Prefs>(Prefs::open(options.save, &message)));
        if (!message.empty()) world->log().error(message);
    }
    return world;
}

}  // namespace lf
