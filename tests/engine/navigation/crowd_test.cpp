// Agents in one crowd: they keep apart on the way to one point, steer around one standing in
// their way, and the mesh is built for the largest of them.
#include <algorithm>
#include <cmath>
#include <vector>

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

TEST_F(NavTest, TheCrowdGrowsPastItsFirstSizeAndEveryAgentKeepsItsPlaceAndItsDistance) {
    floor();
    // Twelve rows of fifteen, 2.5 units apart, each row crossing the next on its way.
    std::vector<NavMeshAgent*> agents;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 15; ++column) {
            agents.push_back(&agent_at({-17.5f + 2.5f * static_cast<float>(column), 0.0f,
                                        -14.0f + 2.5f * static_cast<float>(row)}));
        }
    }
    run_frames(1);
    ASSERT_NE(nav().crowd(), nullptr);
    EXPECT_EQ(nav().crowd()->size(), static_cast<int>(agents.size()));
    EXPECT_GT(nav().crowd()->capacity(), Crowd::first_capacity);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const float x = -17.5f + 2.5f * static_cast<float>(i % 15);
        const float z = -14.0f + 2.5f * static_cast<float>(i / 15);
        EXPECT_LT(flat_distance(position(*agents[i]), {x, 0, z}), 0.01f) << i;
        const float along = (i / 15) % 2 == 0 ? 15.0f : -15.0f;
        ASSERT_TRUE(agents[i]->set_destination({std::clamp(x + along, -18.0f, 18.0f), 0, z}));
    }
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        run_frames(1);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest =
                    std::min(closest, flat_distance(position(*agents[i]), position(*agents[j])));
        }
    }
    EXPECT_GE(closest, (agents[0]->radius * 2.0f) * 0.9f);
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
