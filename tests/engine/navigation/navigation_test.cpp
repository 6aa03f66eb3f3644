// Navigation: which colliders make the mesh, solid boxes, the per-scene cache and build errors.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/navigation/nav_test_support.h"

namespace lf::test {
namespace {

// Checks what the Navigation service makes its mesh from, when it builds one and when it reuses
// one. The geometry tests put boxes on a floor in code, call rebuild, and mostly judge the mesh by
// the path length an agent reports: a long detour means the way is blocked, the straight distance
// that it is open. The cache tests open scenes repeatedly and use mesh pointers and build counts
// to tell a kept mesh from a new one. The last two cover failure: an agent too large for the
// level, and mesh bytes that contradict their own header.
enum class WallState { solid, trigger, disabled, inactive, body, under_body, character };

struct WallCase {
    const char* name;
    WallState state;
    bool blocks;
};

void PrintTo(const WallCase& c, std::ostream* out) {
    *out << c.name;
}

class WallTest : public NavTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, OnlyStaticSolidCollidersBlockTheWay) {
    floor();
    GameObject& holder = world.create_object("Holder");
    // A wall across the floor from z = -15 to 15, at x = 0.
    BoxCollider& wall = box("Wall", {0.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 30.0f});
    switch (GetParam().state) {
        case WallState::solid:
            break;
        case WallState::trigger:
            wall.is_trigger = true;
            break;
        case WallState::disabled:
            wall.set_enabled(false);
            break;
        case WallState::inactive:
            wall.game_object().set_active(false);
            break;
        case WallState::body:
            // Kinematic or not, an object with a Rigidbody may be moved, so its collider must stay
            // out of a mesh made for fixed geometry.
            wall.game_object().add_component<Rigidbody>().is_kinematic = true;
            break;
        case WallState::under_body:
            holder.add_component<Rigidbody>().is_kinematic = true;
            // The wall itself has no Rigidbody here, so the build has to look up through the
            // parents to leave it out.
            wall.game_object().set_parent(&holder);
            break;
        case WallState::character:
            wall.game_object().add_component<CharacterController>();
            break;
    }
    ASSERT_TRUE(nav().rebuild());
    NavMeshAgent& agent = agent_at({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.set_destination({5.0f, 0.0f, 0.0f}));
    if (GetParam().blocks) {
        // The way round an end of the wall, at z = 15 or -15, is about 32 units; straight across
        // it is 10. The floor reaches to 20, so there is room to pass.
        EXPECT_GT(agent.remaining_distance(), 30.0f);
    } else {
        EXPECT_NEAR(agent.remaining_distance(), 10.0f, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, WallTest,
    ::testing::Values(WallCase{"Solid", WallState::solid, true},
                      WallCase{"Trigger", WallState::trigger, false},
                      WallCase{"DisabledCollider", WallState::disabled, false},
                      WallCase{"InactiveObject", WallState::inactive, false},
                      WallCase{"WithRigidbody", WallState::body, false},
                      WallCase{"UnderARigidbody", WallState::under_body, false},
                      WallCase{"WithCharacterController", WallState::character, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, ABoxIsSolidNotAShellWithWalkableFloorInside) {
    floor();
    box("Block", {0.0f, 1.5f, 0.0f}, {8.0f, 3.0f, 8.0f});
    ASSERT_TRUE(nav().rebuild());
    // From the floor in the middle of the block, the nearest walkable spot is its top.
    const auto nearest = nav().mesh()->nearest_point({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(nearest.has_value());
    // The block fills y 0 to 3, so an answer near 0 would mean that walkable floor was left inside
    // it.
    EXPECT_NEAR(nearest->y, 3.0f, 0.2f);
}

TEST_F(NavTest, RotatedAndScaledCollidersBlockWhereTheyStand) {
    floor();
    // A 1 x 3 x 10 wall (scale 2 on z) turned 90 degrees: it runs along x, from -10 to 10.
    BoxCollider& wall = box("Turned", {0.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 10.0f});
    wall.game_object().transform().local_scale = {1.0f, 1.0f, 2.0f};
    wall.game_object().transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    ASSERT_TRUE(nav().rebuild());
    NavMeshAgent& across = agent_at({0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(across.set_destination({0.0f, 0.0f, 5.0f}));
    // Round an end at x = 10 the way is about 22 units, twice 11.2, against 10 straight through.
    EXPECT_GT(across.remaining_distance(), 20.0f);
    NavMeshAgent& along = agent_at({-5.0f, 0.0f, -5.0f});
    ASSERT_TRUE(along.set_destination({5.0f, 0.0f, -5.0f}));
    // This path runs beside the turned wall. Had the rotation been ignored, the wall would lie
    // along z from -10 to 10 and cut across it.
    EXPECT_NEAR(along.remaining_distance(), 10.0f, 0.2f);
}

TEST_F(NavTest, ReopeningASceneReusesItsMeshAndRebuildBuildsAgain) {
    nav();  // the service exists before the scene opens, as once any agent has woken
    open(yard);
    EXPECT_EQ(nav().build_count(), 1);
    ASSERT_NE(nav().mesh(), nullptr);
    const NavMesh* first = nav().mesh();
    open(yard);
    open(yard);
    EXPECT_EQ(nav().build_count(), 1);
    // The same pointer as well as the same count: the mesh was kept, not replaced by an equal one.
    EXPECT_EQ(nav().mesh(), first);

    ASSERT_TRUE(nav().rebuild());
    EXPECT_EQ(nav().build_count(), 2);
    open("test/core_First");  // no colliders: no mesh, and no build
    EXPECT_EQ(nav().mesh(), nullptr);
    EXPECT_EQ(nav().build_count(), 2);
}

TEST_F(NavTest, WorldsSharingACacheBuildTheSceneOnce) {
    auto meshes = std::make_shared<NavMeshCache>();
    nav().share_cache(meshes);
    open(yard);
    ASSERT_NE(nav().mesh(), nullptr);
    EXPECT_EQ(nav().build_count(), 1);

    std::unique_ptr<World> next = make_test_world();
    Navigation& next_nav = next->service<Navigation>();
    // Must come before the scene opens; left with a cache of its own, this world would build the
    // mesh itself, as the one below does.
    next_nav.share_cache(meshes);
    ASSERT_TRUE(next->open_scene(yard));
    EXPECT_EQ(next_nav.mesh(), nav().mesh());
    // The count belongs to each service, so zero here shows that the mesh came out of the shared
    // cache.
    EXPECT_EQ(next_nav.build_count(), 0);
    // A world of its own builds.
    std::unique_ptr<World> alone = make_test_world();
    ASSERT_TRUE(alone->open_scene(yard));
    ASSERT_NE(alone->service<Navigation>().mesh(), nullptr);
    EXPECT_EQ(alone->service<Navigation>().build_count(), 1);
}

TEST_F(NavTest, ChangedGeometryInTheSameSceneBuildsANewMesh) {
    open(yard);
    // Called for its effect: the yard's mesh has to exist, and its build be counted, before the
    // count is taken as the baseline.
    nav().mesh();
    const int built = nav().build_count();
    object("InnerWall").set_active(false);
    open(yard);  // a fresh load: the wall is back, the kept mesh fits
    EXPECT_EQ(nav().build_count(), built);
    object("InnerWall").transform().set_position({0.0f, 1.5f, 5.0f});
    EXPECT_TRUE(nav().rebuild());
    EXPECT_EQ(nav().build_count(), built + 1);
}

TEST_F(NavTest, AnAgentKeptAcrossAnOpeningReplansOnTheNewMesh) {
    open(yard);
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    // Without this the agent would go away with the yard when the next scene opens.
    world.keep_across_loads(agent.game_object());
    ASSERT_TRUE(agent.set_destination({10.0f, 0.0f, -20.0f}));
    open("test/core_First");
    // The new scene has no mesh, so within this frame the agent must drop the path it planned on
    // the old one.
    run_frames(1);
    EXPECT_FALSE(agent.has_path());
    EXPECT_LT(agent.remaining_distance(), 1.0f);
}

TEST_F(NavTest, AFailedBuildNamesTheSceneAndLeavesNoMesh) {
    open(yard);
    NavMeshSettings huge = nav().settings();
    huge.agent_radius = 20.0f;  // fits nowhere in the yard
    nav().set_settings(huge);
    EXPECT_FALSE(nav().rebuild());
    EXPECT_EQ(nav().mesh(), nullptr);
    EXPECT_TRUE(log().contains(
        "Navigation: could not build the navigation mesh of scene \"test/level_Yard\": no "
        "walkable surface for an agent of radius 20 and height 2"));
    NavMeshAgent& agent = agent_at({0.0f, 0.0f, -20.0f});
    EXPECT_FALSE(agent.set_destination({0.0f, 0.0f, -25.0f}));
}

TEST_F(NavTest, AMeshComesBackFromItsBytesAndRefusesBytesThatDoNotAddUp) {
    open(yard);
    ASSERT_NE(nav().mesh(), nullptr);
    const auto data = nav().mesh()->data();
    // A copy of the bytes, so the damaged versions below leave the mesh in use untouched.
    const std::vector<unsigned char> good(data.begin(), data.end());
    std::string error;
    const auto copy = NavMesh::from_data(good, error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->polygon_count(), nav().mesh()->polygon_count());
    NavPath path;
    // The two points lie on either side of the inner wall, so the restored mesh must answer a real
    // search, not just load.
    EXPECT_EQ(copy->find_path({-10.0f, 0.0f, -20.0f}, {10.0f, 0.0f, 20.0f}, path),
              NavMesh::PathResult::found);

    // Detour reads the tile through its header's counts, unchecked: a count that does not fit
    // the bytes would read past them.
    std::vector<unsigned char> grown = good;
    // The header sits at the front of the bytes. It is copied out and back because a byte vector
    // holds no dtMeshHeader object to access in place.
    dtMeshHeader header;
    std::memcpy(&header, grown.data(), sizeof(header));
    header.polyCount += 40;
    std::memcpy(grown.data(), &header, sizeof(header));
    // The opposite mismatch: the counts stay as they were and the last four bytes are gone.
    std::vector<unsigned char> short_one(good.begin(), good.end() - 4);
    for (const auto* bytes : {&grown, &short_one}) {
        error.clear();
        EXPECT_EQ(NavMesh::from_data(*bytes, error), nullptr);
        EXPECT_NE(error.find("do not add up"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lf::test
