// The explosive damage: per-collider player hook before the kit's own damage, the radius, the
// push on rigid bodies, the lifetime, the effect and the missile's removal.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/register.h"
#include "kits/weapons/explosive_damage.h"
#include "kits/weapons/weapons_hooks.h"
#include "tests/kits/weapons/damage_probe.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using weapons::ExplosiveDamage;

std::vector<std::string>& journal() {
    return damage_journal();
}

class ExplosionTest : public WorldTest {
  protected:
    ExplosionTest() {
        journal().clear();
        register_type<DamageProbe>(world.types(), "WeaponsDamageProbe");
        weapons::hooks().player_collider_hit = [](Collider& c, float player_damage) {
            journal().push_back("player " + c.game_object().name() + " " +
                                std::to_string(static_cast<int>(player_damage)));
        };
    }

    // A sphere collider that records the damage it takes.
    GameObject& target(std::string name, glm::vec3 at, GameObject* parent = nullptr) {
        GameObject& o = world.create_object(std::move(name), parent);
        o.transform().set_position(at);
        o.add_component<SphereCollider>().radius = 0.5f;
        o.add_component<DamageProbe>();
        return o;
    }

    ExplosiveDamage& blast(glm::vec3 at, float radius = 5.0f) {
        GameObject& o = world.create_object("Missile");
        o.transform().set_position(at);
        auto& e = o.add_component<ExplosiveDamage>();
        e.radius = radius;
        e.damage = 40.0f;
        return e;
    }

    static std::size_t count(const std::string& line) {
        return std::count(journal().begin(), journal().end(), line);
    }
};

// Each report carries the blast's own cost to the player (its template's player_damage).
TEST_F(ExplosionTest, EachPlayerColliderIsReportedBeforeItsOwnDamage) {
    GameObject& player = world.create_object("PlayerController");
    target("Body", {1, 0, 0}, &player);
    target("Head", {1, 1.5f, 0}, &player);
    target("Trigger", {0, 0, 1}, &player).get_component<SphereCollider>()->is_trigger = true;
    target("Crate", {-2, 0, 0});
    auto& e = blast({0, 0, 0});
    e.player_damage = 7.0f;
    run_frames(1);

    world.send_message(e.game_object(), "Explode");

    ASSERT_EQ(journal().size(), 7u) << ::testing::PrintToString(journal());
    for (const char* part : {"Body", "Head", "Trigger"}) {
        auto at =
            std::find(journal().begin(), journal().end(), std::string("player ") + part + " 7");
        ASSERT_NE(at, journal().end()) << part;
        ASSERT_NE(at + 1, journal().end()) << part;
        EXPECT_EQ(*(at + 1), std::string("damage ") + part + " 40");
    }
    EXPECT_EQ(count("damage Crate 40"), 1u);
    EXPECT_EQ(count("player Crate 7"), 0u);
}

TEST_F(ExplosionTest, AHookThatThrowsLeavesTheRestOfTheBlast) {
    weapons::hooks().player_collider_hit = [](Collider&, float) {
        throw std::runtime_error("hook broke");
    };
    GameObject& player = world.create_object("PlayerController");
    target("Body", {1, 0, 0}, &player);
    target("Head", {0, 1, 0}, &player);
    blast({0, 0, 0}).Explode();
    EXPECT_EQ(count("damage Body 40"), 1u);
    EXPECT_EQ(count("damage Head 40"), 1u);
    EXPECT_FALSE(log().lines().empty()) << "the failure is logged";
}

TEST_F(ExplosionTest, OnlyCollidersWithinTheRadiusAreCaught) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool caught;
    };
    // Radius 5, target spheres of radius 0.5: a shape reaching into the sphere counts.
    const Case cases[] = {{"Near", {3, 0, 0}, true},
                          {"Edge", {0, 0, 5.3f}, true},
                          {"Far", {0, 6, 0}, false},
                          {"Farther", {-20, 0, 0}, false}};
    GameObject& player = world.create_object("PlayerController");
    for (const Case& c : cases) target(c.name, c.at, &player);
    blast({0, 0, 0}).Explode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unless the template says otherwise a blast costs the player 3 per collider.
        EXPECT_EQ(count(std::string("player ") + c.name + " 3"), c.caught ? 1u : 0u);
        EXPECT_EQ(count(std::string("damage ") + c.name + " 40"), c.caught ? 1u : 0u);
    }
}

TEST_F(ExplosionTest, PushesRigidBodiesAwayFromTheCentreOncePerCollider) {
    const glm::vec3 places[] = {{2, 0, 0}, {0, 0, -3}, {1, 1, 1}, {-1, -2, 0.5f}, {0, 0, 9}};
    std::vector<Rigidbody*> bodies;
    for (const glm::vec3& at : places) {
        auto& body = target("Crate", at).add_component<Rigidbody>();
        body.use_gravity = false;
        bodies.push_back(&body);
    }
    // One body, two colliders, as far out as the first crate: it is pushed twice.
    GameObject& pair = world.create_object("Pair");
    pair.transform().set_position({0, 2, 0});
    pair.add_component<Rigidbody>().use_gravity = false;
    target("Left", {0, 2, 0}, &pair);
    target("Right", {0, 2, 0}, &pair);
    auto& e = blast({0, 0, 0});
    e.force = 10.0f;
    run_frames(1);
    e.Explode();
    run_frames(1);

    for (std::size_t i = 0; i + 1 < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 v = bodies[i]->velocity;
        ASSERT_GT(glm::length(v), 0.1f);
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(places[i])), 0.999f);
    }
    EXPECT_EQ(bodies.back()->velocity, glm::vec3(0.0f)) << "outside the radius";
    // Fading with distance: the crate 1.7 units out flies faster than the one 3 units out.
    EXPECT_GT(glm::length(bodies[2]->velocity), glm::length(bodies[1]->velocity));
    EXPECT_NEAR(glm::length(pair.get_component<Rigidbody>()->velocity),
                2.0f * glm::length(bodies[0]->velocity), 1e-3f);
}

TEST_F(ExplosionTest, ABlastOffToOneSideSpinsACrate) {
    GameObject& floor = world.create_object("Floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().size = {20, 1, 20};
    GameObject& crate = world.create_object("Crate");
    crate.transform().set_position({0, 0.5f, 0});
    crate.add_component<BoxCollider>();
    auto& body = crate.add_component<Rigidbody>();
    run_frames(10);
    // Low and to the side: the push lands on the crate's lower edge and tips it.
    auto& e = blast({-1.5f, 0.05f, 0.4f});
    e.force = 8.0f;
    run_frames(1);
    e.Explode();
    run_frames(3);
    EXPECT_GT(body.velocity.x, 0.5f);
    EXPECT_GT(glm::length(body.angular_velocity), 1.0f);
}

TEST_F(ExplosionTest, GoesOffOnceAndRemovesTheMissile) {
    target("Crate", {1, 0, 0});
    auto& e = blast({0, 0, 0});
    e.explosion_effect = {"test/weapons_Round"};
    Ref<GameObject> missile(e.game_object());
    run_frames(1);
    e.Explode();
    e.Explode();
    EXPECT_EQ(count("damage Crate 40"), 1u);
    run_frames(1);
    EXPECT_FALSE(missile.alive());
    GameObject* effect = world.find("weapons_Round(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), glm::vec3(0, 0, 0));
}

TEST_F(ExplosionTest, ALifetimeSetsItOffInScaledTime) {
    target("Crate", {1, 0, 0});
    auto& e = blast({0, 0, 0});
    e.lifetime = 1.5f;
    Ref<GameObject> missile(e.game_object());
    run_frames(1);  // its start: the lifetime counts from here
    run_for(1.4);
    EXPECT_TRUE(journal().empty());
    world.set_time_scale(0.0f);
    run_for(3.0);
    EXPECT_TRUE(journal().empty());
    world.set_time_scale(1.0f);
    run_for(0.1);
    EXPECT_EQ(count("damage Crate 40"), 1u);
    EXPECT_FALSE(missile.alive());
}

}  // namespace
}  // namespace lf::test
