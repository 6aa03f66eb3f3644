// The shipped scenes' skies and backdrops take no part in the game: with every backdrop gone
// the scene has the same colliders and the same static geometry, so its navigation mesh, the
// soldiers' sight lines and the shots are the ones the scene had before it had a horizon.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/core/game_object.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/backdrop.h"
#include "engine/render/sky.h"

namespace lf::test {
namespace {

std::vector<float> flattened(const std::vector<NavBox>& boxes) {
    std::vector<float> out;
    for (const NavBox& b : boxes) {
        for (int i = 0; i < 3; ++i) out.push_back(b.center[i]);
        for (const glm::vec3& axis : b.half_axes)
            for (int i = 0; i < 3; ++i) out.push_back(axis[i]);
    }
    return out;
}

TEST(BackdropScenes, EveryShippedSceneHasASkyAndBackdropsThatNothingCollidesWith) {
    for (const char* scene : {"Main_MenuS", "GamePlayRegion01", "GamePlayRegion02",
                              "GamePlayRegion03", "GamePlayRegion04new", "GamePlayRegion05new",
                              "GamePlayRegion06new", "GamePlayRegion07new"}) {
        SCOPED_TRACE(scene);
        auto world = make_world({});
        ASSERT_TRUE(world->open_scene(scene));
        EXPECT_TRUE(Sky::current(*world));
        const auto backdrops = world->find_all<Backdrop>();
        ASSERT_FALSE(backdrops.empty());
        const Navigation& nav = world->service<Navigation>();
        const std::vector<float> boxes = flattened(nav.collect_static_boxes());
        const std::size_t colliders = world->find_all<Collider>().size();
        for (Backdrop* b : backdrops) b->game_object().set_active(false);
        EXPECT_EQ(world->find_all<Collider>().size(), colliders);
        EXPECT_EQ(flattened(nav.collect_static_boxes()), boxes);
    }
}

}  // namespace
}  // namespace lf::test
