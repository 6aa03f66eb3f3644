// The engine tests' world: the engine's own types only, so they build and run without the game.
#include "engine/engine_types.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

std::unique_ptr<World> make_test_world(const std::filesystem::path& assets) {
    auto world = std::make_unique<World>();
    register_engine_types(world->types());
    world->service<Navigation>();
    world->set_scene_source(
        std::make_unique<AssetLibrary>(assets.empty() ? LASTFUSE_TEST_ASSETS : assets));
    return world;
}

}  // namespace lf::test
