// The world of the kit, game and app tests: the game's own session.
#include "app/session.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

std::unique_ptr<World> make_test_world(const std::filesystem::path& assets) {
    return make_world({.assets = assets});
}

}  // namespace lf::test
