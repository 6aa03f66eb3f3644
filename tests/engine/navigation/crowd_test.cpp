// Agents in one crowd: they keep apart on the way to one point, steer around one standing in
// their way, and the mesh is built for the largest of them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/navigation/nav_test_support.h"

namespace lf::test {
namespace {

float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The mesh of a bare 40 x 40 floor, for crowds driven directly.
std::unique_ptr<NavMesh> floor_mesh() {
    NavBox floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.half_axes[0] = {20.0f, 0.0f, 0.0f};
    floor.half_axes[1] = {0.0f, 0.5f, 0.0f};
    floor.half_axes[2] = {0.0f, 0.0f, 20.0f};
    std::string error;
    auto mesh = NavMesh::build({floor}, {}, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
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

// With more agents standing far off than a small crowd holds, or none: a large crowd looks for
// the way round on alternate moves only.
class CorridorTest : public NavTest, public ::testing::WithParamInterface<int> {};

TEST_P(CorridorTest, AnAgentSteersAroundAnotherStandingInACorridor) {
    floor();
    // A corridor four units wide along x, walls on both sides.
    box("NorthWall", {0, 1, 2.5f}, {30, 2, 1});
    box("SouthWall", {0, 1, -2.5f}, {30, 2, 1});
    for (int i = 0; i < GetParam(); ++i) {
        agent_at({-19.0f + 2.0f * static_cast<float>(i % 20), 0.0f,
                  8.0f + 3.0f * static_cast<float>(i / 20)});
    }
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

INSTANTIATE_TEST_SUITE_P(Bystanders, CorridorTest, ::testing::Values(0, 80));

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

TEST(CrowdTest, ASlotGivenUpAndTakenAgainStartsStillWhereItsNewAgentJoined) {
    const auto mesh = floor_mesh();
    ASSERT_TRUE(mesh);
    auto crowd = Crowd::create(*mesh);
    ASSERT_TRUE(crowd);
    const int first = crowd->add({-5, 0, 0}, {});
    crowd->want_velocity(first, {3, 0, 0});
    for (int i = 0; i < 30; ++i) crowd->update(1.0f / 60.0f);
    ASSERT_GT(crowd->velocity(first).x, 2.9f);
    crowd->remove(first);
    const int again = crowd->add({5, 0, 5}, {});
    ASSERT_EQ(again, first) << "the freed slot is the first free one";
    EXPECT_EQ(crowd->velocity(again), glm::vec3(0.0f));
    for (int i = 0; i < 30; ++i) crowd->update(1.0f / 60.0f);
    EXPECT_LT(flat_distance(crowd->position(again), {5, 0, 5}), 1e-4f);
}

TEST(CrowdTest, AWantedVelocityIsHeldToTheBodysTopSpeed) {
    const auto mesh = floor_mesh();
    ASSERT_TRUE(mesh);
    auto crowd = Crowd::create(*mesh);
    ASSERT_TRUE(crowd);
    Crowd::Body body;
    body.max_speed = 2.0f;
    const int slot = crowd->add({-10, 0, 0}, body);
    for (int i = 0; i < 60; ++i) {
        crowd->want_velocity(slot, {10, 0, 0});
        crowd->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(flat_distance(crowd->position(slot), {-10, 0, 0}), 2.0f, 0.02f);
}

// Rows of a large crowd walking through each other (separation, avoidance, collisions, slots
// given up and taken again) end in the same places to the bit, crowd after crowd.
TEST(CrowdTest, TheSameWantsMoveTwoCrowdsTheSameToTheBit) {
    const auto mesh = floor_mesh();
    ASSERT_TRUE(mesh);
    const auto run = [&] {
        auto crowd = Crowd::create(*mesh);
        std::vector<int> slots;
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 12; ++column) {
                slots.push_back(crowd->add({-8.0f + 1.3f * static_cast<float>(column), 0.0f,
                                            -6.0f + 1.2f * static_cast<float>(row)},
                                           {}));
            }
        }
        for (int frame = 0; frame < 240; ++frame) {
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const float along = (i / 12) % 2 == 0 ? 3.0f : -3.0f;
                crowd->want_velocity(slots[i], {along, 0.0f, 0.1f * static_cast<float>(i % 3)});
            }
            if (frame == 100) {
                crowd->remove(slots[30]);
                slots[30] = crowd->add({0, 0, 12}, {});
            }
            crowd->update(1.0f / 60.0f);
        }
        std::vector<glm::vec3> places;
        for (int slot : slots) places.push_back(crowd->position(slot));
        return places;
    };
    const std::vector<glm::vec3> once = run();
    const std::vector<glm::vec3> twice = run();
    ASSERT_EQ(once.size(), twice.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i].x, twice[i].x) << i;
        EXPECT_EQ(once[i].y, twice[i].y) << i;
        EXPECT_EQ(once[i].z, twice[i].z) << i;
    }
}

}  // namespace
}  // namespace lf::test
