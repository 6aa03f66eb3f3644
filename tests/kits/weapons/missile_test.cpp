// Missiles in flight: launched from a launcher, set off by the first solid collider on their
// path (whoever moves them), never by the launcher's own body or by trigger volumes.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/register.h"
#include "kits/weapons/missile.h"
#include "kits/weapons/missile_launcher.h"
#include "tests/kits/weapons/damage_probe.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using weapons::Missile;
using weapons::MissileLauncher;

// Moves its object forward each physics step, as a homing behaviour would.
struct Carrier : Behaviour {
    void fixed_update() override {
        transform().set_position(transform().position() + glm::vec3(0, 0, 0.4f));
    }
};

class MissileTest : public WorldTest {
  protected:
    MissileTest() {
        damage_journal().clear();
        register_type<DamageProbe>(world.types(), "WeaponsDamageProbe");
    }

    GameObject& box(std::string name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        GameObject& o = world.create_object(std::move(name));
        o.transform().set_position(at);
        auto& c = o.add_component<BoxCollider>();
        c.size = size;
        c.is_trigger = trigger;
        o.add_component<DamageProbe>();
        return o;
    }

    static std::size_t count(const std::string& line) {
        return std::count(damage_journal().begin(), damage_journal().end(), line);
    }
};

TEST_F(MissileTest, ALaunchedMissileFliesPastItsLauncherAndBlowsUpAtTheWall) {
    // The launcher sits inside its own body's collider, with its arm's collider ahead of it.
    GameObject& gunner = box("Gunner", {0, 0, 0}, {1, 2, 1});
    box("Arm", {0, 0, 1.5f}, {1, 1, 0.5f}).set_parent(&gunner);
    auto& launcher = gunner.add_component<MissileLauncher>();
    launcher.missile = {"test/weapons_Missile"};
    box("Zone", {0, 0, 5}, {3, 3, 1}, true);
    box("Wall", {0, 0, 10}, {4, 4, 1});
    run_frames(1);

    ASSERT_TRUE(launcher.Shoot());
    Ref<GameObject> missile(world.find("weapons_Missile(Clone)"));
    ASSERT_TRUE(missile.alive());
    run_for(0.2);
    EXPECT_TRUE(missile.alive()) << "set off by its own launcher";
    EXPECT_TRUE(damage_journal().empty());

    run_for(0.5);
    EXPECT_FALSE(missile.alive());
    // Radius 2 around the wall's face at z 9.5: the wall, not the zone 4.5 back nor the gunner.
    EXPECT_EQ(count("damage Wall 25"), 1u);
    EXPECT_EQ(damage_journal().size(), 1u) << ::testing::PrintToString(damage_journal());
    GameObject* effect = world.find("weapons_Round(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform().position().z, 9.5f, 1e-3f);
}

TEST_F(MissileTest, AMissileMovedByAnotherBehaviourStillMeetsWhatIsOnItsPath) {
    box("Target", {0, 0, 6}, {1, 1, 1});
    GameObject* missile =
        world.instantiate("test/weapons_Missile", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(missile, nullptr);
    missile->get_component<Missile>()->speed = 0.0f;
    missile->add_component<Carrier>();
    Ref<GameObject> alive(missile);
    run_for(0.2);  // 10 steps: 4 units, short of the target's face at 5.5
    EXPECT_TRUE(alive.alive());
    run_for(0.1);
    EXPECT_FALSE(alive.alive());
    EXPECT_EQ(count("damage Target 25"), 1u);
}

}  // namespace
}  // namespace lf::test
