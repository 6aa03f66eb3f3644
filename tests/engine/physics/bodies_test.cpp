// Rigid bodies and the character capsule: gravity, forces, resting contact, walking, sliding
// and stepping, and a walk through the yard test level into its goal volume.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace lf::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ABodyFallsUnderGravityAndComesToRestOnTheFloor) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    auto& body = crate.add_component<Rigidbody>();

    steps(25);  // 0.5 s: about g t² / 2 = 1.2 down, still falling
    EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body.velocity.y, -4.0f);

    steps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);  // resting on the floor's top
    EXPECT_NEAR(glm::length(body.velocity), 0.0f, 1e-3f);
    steps(150);  // at rest long enough: asleep, and still
    EXPECT_TRUE(body.is_sleeping());
    EXPECT_EQ(body.velocity, glm::vec3(0.0f));
    // Something resting there is seen by the queries where it lies.
    auto hit = physics().raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Crate");
    EXPECT_NEAR(hit->point.y, 1.0f, 0.01f);
}

TEST_F(BodyTest, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        glm::vec3 velocity_after_one_step;  // mass 2, given (0, 0, 0.5), no gravity
    };
    const Case cases[] = {
        {ForceMode::impulse, {0, 0, 0.25f}},
        {ForceMode::velocity_change, {0, 0, 0.5f}},
        {ForceMode::force, {0, 0, 0.25f * 0.02f}},
        {ForceMode::acceleration, {0, 0, 0.5f * 0.02f}},
    };
    for (const Case& c : cases) {
        GameObject& missile = sphere("Missile", {0, 0, 0}, 0.1f);
        auto& body = missile.add_component<Rigidbody>();
        body.mass = 2.0f;
        body.use_gravity = false;
        body.add_force({0, 0, 0.5f}, c.mode);
        steps(1);
        EXPECT_NEAR(body.velocity.z, c.velocity_after_one_step.z, 1e-6f)
            << static_cast<int>(c.mode);
        EXPECT_NEAR(missile.transform().position().z, c.velocity_after_one_step.z * 0.02f, 1e-6f);
        steps(1);  // a force lasts one step, an impulse stays in the velocity
        EXPECT_NEAR(body.velocity.z, c.velocity_after_one_step.z, 1e-6f);
        world.destroy(missile);
        run_frames(1);
    }
}

TEST_F(BodyTest, KinematicBodiesIgnoreGravityAndForces) {
    GameObject& lift = box("Lift", {0, 3, 0}, {1, 1, 1});
    auto& body = lift.add_component<Rigidbody>();
    body.is_kinematic = true;
    body.add_force({0, 10, 0}, ForceMode::impulse);
    steps(10);
    EXPECT_EQ(lift.transform().position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(body.velocity, glm::vec3(0.0f));
}

TEST_F(BodyTest, RemovingTheRigidbodyAtRunTimeLeavesTheObjectWhereItIs) {
    GameObject& soldier = box("Soldier", {0, 10, 0}, {1, 2, 1});
    soldier.add_component<Rigidbody>();
    steps(10);
    const float falling_at = soldier.transform().position().y;
    ASSERT_LT(falling_at, 10.0f);
    world.destroy(*soldier.get_component<Rigidbody>());
    steps(1);  // the last fall happens in this frame's step, the removal at its end
    const float stopped_at = soldier.transform().position().y;
    steps(20);
    EXPECT_EQ(soldier.get_component<Rigidbody>(), nullptr);
    EXPECT_EQ(soldier.transform().position().y, stopped_at);
    EXPECT_EQ(hit_name({0, stopped_at, -5}), "Soldier");  // still a collider, now static
}

class CharacterTest : public PhysicsTest {
  protected:
    CharacterTest() {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& player = world.create_object("PlayerController");
        player.transform().local_position = {0, 1.05f, 0};  // capsule of height 2 on the floor
        capsule = &player.add_component<CharacterController>();
    }
    glm::vec3 feet() const { return capsule->transform().position() - glm::vec3(0, 1, 0); }
    // Walks at 4 units per second with gravity, one move per frame.
    void walk(const glm::vec3& direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            capsule->move(direction * (4.0f / 60.0f) + glm::vec3(0, -0.2f, 0));
            run_frames(1);
        }
    }

    CharacterController* capsule = nullptr;
};

TEST_F(CharacterTest, WalksOnTheFloorAndIsGrounded) {
    walk({0, 0, 1}, 60);
    EXPECT_NEAR(feet().z, 4.0f, 0.05f);
    EXPECT_NEAR(feet().y, 0.0f, 0.05f);
    EXPECT_TRUE(capsule->is_grounded());

    capsule->move({0, 3, 0});  // a jump leaves the ground
    EXPECT_FALSE(capsule->is_grounded());
    walk({0, 0, 0}, 30);  // and gravity brings it back
    EXPECT_TRUE(capsule->is_grounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksInto) {
    box("Wall", {0, 1.5f, 3}, {20, 3, 1});  // its face at z 2.5
    walk(glm::normalize(glm::vec3(1, 0, 1)), 90);
    EXPECT_NEAR(feet().z, 2.5f - 0.5f, 0.05f);  // held off by its radius
    EXPECT_GT(feet().x, 3.0f);                  // but kept going along the wall
    EXPECT_TRUE(capsule->hit_sides());
}

TEST_F(CharacterTest, StepsUpALedgeLowerThanStepOffsetButNotAHigherOne) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.5f, false}}) {
        capsule->transform().local_position = {0, 1.05f, 0};
        GameObject& ledge = box("Ledge", {0, c.ledge / 2, 5}, {10, c.ledge, 6});  // from z 2
        walk({0, 0, 1}, 60);
        if (c.climbs) {
            EXPECT_NEAR(feet().y, c.ledge, 0.05f);
            EXPECT_NEAR(feet().z, 4.0f, 0.1f);
        } else {
            EXPECT_NEAR(feet().y, 0.0f, 0.05f);
            EXPECT_NEAR(feet().z, 1.5f, 0.05f);
        }
        world.destroy(ledge);
        run_frames(1);
    }
}

TEST_F(PhysicsTest, APlayerCapsuleWalksIntoTheGoalOfTheYard) {
    open("test/level_Yard");
    GameObject& player = world.create_object("PlayerController");
    player.transform().local_position =
        object("PlayerStart").transform().position() + glm::vec3(0, 1.05f, 0);
    auto& capsule = player.add_component<CharacterController>();
    record(player);
    record(object("Goal"));

    // Around the inner wall's west end (it spans x -20..20 at z 0), then to the goal.
    const glm::vec3 route[] = {{-25, 0, -20}, {-25, 0, 20}, {-20, 0, 20}};
    for (const glm::vec3& waypoint : route) {
        for (int frame = 0; frame < 60 * 20; ++frame) {
            glm::vec3 to = waypoint - player.transform().position();
            to.y = 0;
            if (glm::length(to) < 0.1f) break;
            const glm::vec3 step = glm::length(to) < 0.1f ? to : glm::normalize(to) * 0.1f;
            capsule.move(step + glm::vec3(0, -0.2f, 0));
            run_frames(1);
        }
    }
    run_frames(3);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "Goal enter PlayerController");
    EXPECT_EQ(events[1], "PlayerController enter Goal");
    EXPECT_EQ(events.back(), "PlayerController stay Goal");
    EXPECT_TRUE(capsule.is_grounded());
}

}  // namespace
}  // namespace lf::test
