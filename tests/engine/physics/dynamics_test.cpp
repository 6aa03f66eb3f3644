// Rigid bodies that turn: tipping, rolling to a stop through friction, bouncing, being spun by
// an off-centre push, and staying upright when told to.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/physics_fixture.h"

namespace lf::test {
namespace {

class DynamicsTest : public PhysicsTest {
  protected:
    DynamicsTest() { box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // How far the object's up axis leans from the world's, in degrees.
    static float lean(const GameObject& object) {
        const glm::vec3 up = object.transform().rotation() * glm::vec3(0, 1, 0);
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
};

TEST_F(DynamicsTest, ABoxDroppedOnItsEdgeTipsOverAndComesToRest) {
    GameObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
    // Balanced on one edge, a little past it so it falls one way.
    crate.transform().local_rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    auto& body = crate.add_component<Rigidbody>();

    steps(400);
    // Flat on a face: lying square (a multiple of 90 degrees), its centre half a unit up.
    const float leaning = lean(crate);
    EXPECT_NEAR(std::fmod(leaning + 45.0f, 90.0f) - 45.0f, 0.0f, 2.0f) << leaning;
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body.velocity), 0.01f);
    EXPECT_LT(glm::length(body.angular_velocity), 0.01f);
}

TEST_F(DynamicsTest, ABallRollsDownASlopeAndStopsOnTheFlatThroughFriction) {
    // A ramp falling toward +x, its low end near x = 4.
    GameObject& ramp = box("Ramp", {0, 1, 0}, {10, 0.5f, 4});
    ramp.transform().local_rotation = glm::angleAxis(glm::radians(-15.0f), glm::vec3(0, 0, 1));
    GameObject& ball = sphere("Ball", {-3, 2.6f, 0}, 0.5f);
    auto& body = ball.add_component<Rigidbody>();
    body.rolling_friction = 0.05f;

    steps(50);
    EXPECT_GT(ball.transform().position().x, -2.8f);      // it rolls downhill
    EXPECT_GT(glm::length(body.angular_velocity), 1.0f);  // by turning, not sliding

    steps(1500);
    EXPECT_GT(ball.transform().position().x, 5.0f);  // off the ramp onto the flat
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body.velocity), 0.05f);  // and stopped there
    const float stopped_at = ball.transform().position().x;
    steps(100);
    EXPECT_NEAR(ball.transform().position().x, stopped_at, 0.01f);
}

TEST_F(DynamicsTest, RestitutionDecidesTheBounce) {
    struct Case {
        float restitution;
        bool bounces;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.8f, true}}) {
        GameObject& ball = sphere("Ball", {0, 3, 0}, 0.5f);
        auto& body = ball.add_component<Rigidbody>();
        body.restitution = c.restitution;
        float highest_after_landing = 0.0f;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            const float y = ball.transform().position().y;
            if (y < 0.55f) landed = true;
            if (landed) highest_after_landing = std::max(highest_after_landing, y);
        }
        ASSERT_TRUE(landed) << c.restitution;
        EXPECT_EQ(highest_after_landing > 1.0f, c.bounces) << c.restitution;
        world.destroy(ball);
        run_frames(1);
    }
}

TEST_F(DynamicsTest, AnOffCentrePushSpinsACrateAndACentredOneDoesNot) {
    struct Case {
        glm::vec3 point;  // where the impulse lands, relative to the crate's centre
        bool spins;
    };
    for (const Case c : {Case{{0, 0, 0}, false}, Case{{0, 0.5f, 0}, true}}) {
        GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
        auto& body = crate.add_component<Rigidbody>();
        steps(5);
        body.add_force_at_position({6, 0, 0}, crate.transform().position() + c.point,
                                   ForceMode::impulse);
        steps(5);
        EXPECT_GT(body.velocity.x, 1.0f);
        EXPECT_EQ(glm::length(body.angular_velocity) > 1.0f, c.spins)
            << glm::length(body.angular_velocity);
        world.destroy(crate);
        run_frames(1);
    }
}

TEST_F(DynamicsTest, AFrozenRotationKeepsAWalkerUprightWhenPushed) {
    GameObject& soldier = world.create_object("Soldier");
    soldier.transform().local_position = {0, 1, 0};
    soldier.add_component<CapsuleCollider>();
    auto& body = soldier.add_component<Rigidbody>();
    body.freeze_rotation = true;
    steps(10);
    body.add_force_at_position({10, 0, 0}, {0, 2, 0}, ForceMode::impulse);
    steps(50);
    EXPECT_GT(soldier.transform().position().x, 0.5f);
    EXPECT_NEAR(lean(soldier), 0.0f, 1e-3f);
}

TEST_F(DynamicsTest, ACodeSetVelocityAndATeleportTakeEffectAtTheNextStep) {
    GameObject& puck = box("Puck", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto& body = puck.add_component<Rigidbody>();
    body.friction = 0.0f;
    steps(5);
    body.velocity = {2, 0, 0};
    steps(50);  // one second on a floor without friction on its side
    EXPECT_NEAR(puck.transform().position().x, 2.0f, 0.1f);

    puck.transform().set_position({-5, 0.25f, 3});
    body.velocity = glm::vec3(0.0f);
    steps(5);
    EXPECT_NEAR(puck.transform().position().x, -5.0f, 0.01f);
    EXPECT_NEAR(puck.transform().position().z, 3.0f, 0.01f);
}

// A pile of crates between pillars; a few crates and pillars taken away in one frame, the rest
// left to settle. Where everything ends, in raw bits.
std::vector<float> pile_settled() {
    std::unique_ptr<World> owned = make_test_world();
    World& w = *owned;
    auto block = [&](const char* name, const glm::vec3& at, const glm::vec3& size) -> GameObject& {
        GameObject& object = w.create_object(name);
        object.transform().local_position = at;
        object.add_component<BoxCollider>().size = size;
        return object;
    };
    block("Floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<GameObject*> pillars, crates;
    for (int i = 0; i < 6; ++i)
        pillars.push_back(&block("Pillar", {-1.6f + 0.64f * i, 1.5f, 1.1f}, {0.3f, 3, 0.3f}));
    for (int i = 0; i < 12; ++i) {
        GameObject& crate = block(
            "Crate", {-1.5f + 1.02f * (i % 4), 0.5f + 1.01f * (i / 4), 0.2f * (i % 3)}, {1, 1, 1});
        crate.transform().local_rotation =
            glm::angleAxis(glm::radians(3.0f * i), glm::vec3(0, 1, 0));
        crate.add_component<Rigidbody>();
        crates.push_back(&crate);
    }
    for (int i = 0; i < 30; ++i) w.step(World::fixed_step);
    for (int i : {1, 3, 4}) w.destroy(*pillars[i]);
    for (int i : {0, 5, 6, 9, 10}) w.destroy(*crates[i]);
    for (int i = 0; i < 200; ++i) w.step(World::fixed_step);
    std::vector<float> bits;
    for (int i : {1, 2, 3, 4, 7, 8, 11}) {
        const Transform& t = crates[i]->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        bits.insert(bits.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return bits;
}

// The same pile over a heap laid out otherwise (as in another process, or later in a long one)
// ends the same to the bit: what Bullet is handed, and in which order, follows the bodies and
// solids themselves, never where they happen to lie in memory.
TEST(DynamicsRepeat, APileEndsTheSameWhereverItsObjectsLieInMemory) {
    const std::vector<float> first = pile_settled();
    std::vector<std::unique_ptr<char[]>> elsewhere;
    for (int i = 0; i < 400; ++i) elsewhere.push_back(std::make_unique<char[]>(24 + 40 * (i % 13)));
    for (std::size_t i = 0; i < elsewhere.size(); i += 2) elsewhere[i].reset();
    const std::vector<float> second = pile_settled();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace lf::test
