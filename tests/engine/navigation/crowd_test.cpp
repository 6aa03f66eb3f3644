// Agents in one crowd: they keep apart on the way to one point, steer around one standing in
// their way, and the mesh is built for the largest of them.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/navigation/nav_test_support.h"

namespace lf::test {
namespace {

float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(NavTest, TwoAgentsSentToOnePointArriveSideBySideWithoutOverlapping) {
    floor();
    NavMeshAgent& a = agent_at({-8, 0, -2});
    NavMeshAgent& b = agent_at({-8, 0, 2});
    const glm::vec3 point{8, 0, 0};
    ASSERT_TRUE(a.set_destination(point));
    ASSERT_TRUE(b.set_destination(point));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        run_frames(1);
        closest = std::min(closest, flat_distance(position(a), position(b)));
    }
    // Never closer than their two radii, give or take the crowd's last resolving step.
    EXPECT_GE(closest, (a.radius + b.radius) * 0.95f);
    // Both got there, as near as the other lets them.
    EXPECT_LT(flat_distance(position(a), point), a.radius + b.radius + 0.3f);
    EXPECT_LT(flat_distance(position(b), point), a.radius + b.radius + 0.3f);
}

TEST_F(NavTest, AnAgentSteersAroundAnotherStandingInACorridor) {
    floor();
    // A corridor four units wide along x, walls on both sides.
    box("NorthWall", {0, 1, 2.5f}, {30, 2, 1});
    box("SouthWall", {0, 1, -2.5f}, {30, 2, 1});
    NavMeshAgent& standing = agent_at({0, 0, 0});
    NavMeshAgent& walker = agent_at({-10, 0, 0});
    const glm::vec3 to{10, 0, 0};
    ASSERT_TRUE(walker.set_destination(to));
    float closest = 1e9f;
    float widest = 0.0f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        run_frames(1);
        closest = std::min(closest, flat_distance(position(walker), position(standing)));
        widest = std::max(widest, std::abs(position(walker).z));
    }
    EXPECT_LT(flat_distance(position(walker), to), 0.05f);
    EXPECT_GE(closest, (walker.radius + standing.radius) * 0.95f);
    EXPECT_GT(widest, 0.3f) << "went round, not through";
    // The one standing may have been nudged aside, never carried along.
    EXPECT_LT(flat_distance(position(standing), {0, 0, 0}), 1.0f);
}

TEST_F(NavTest, TheMeshIsBuiltAgainForALargerAgent) {
    floor();
    NavMeshAgent& small = agent_at({0, 0, 0});
    run_frames(1);
    const int builds = nav().build_count();
    EXPECT_FLOAT_EQ(nav().settings().agent_radius, small.radius);

    NavMeshAgent& large = agent_at({5, 0, 5});
    large.radius = 1.2f;
    run_frames(2);
    EXPECT_EQ(nav().build_count(), builds + 1);
    EXPECT_FLOAT_EQ(nav().settings().agent_radius, 1.2f);
    // Both still walk on the new mesh.
    ASSERT_TRUE(small.set_destination({-5, 0, -5}));
    ASSERT_TRUE(large.set_destination({10, 0, 10}));
    run_for(6.0);
    EXPECT_LT(flat_distance(position(small), {-5, 0, -5}), 0.05f);
    EXPECT_LT(flat_distance(position(large), {10, 0, 10}), 0.05f);
}

}  // namespace
}  // namespace lf::test
