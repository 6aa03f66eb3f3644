/*
 * Checks the shooter kit against data that refers to it by name: a scene is opened and the values
 * and object references it sets are read back from the components, and the type registry is asked
 * for the kit's types and some of their operations.
 */
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/shooter.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

class ShooterSceneTest : public test::WorldTest {};

TEST_F(ShooterSceneTest, TheTurretSceneLoadsWithEveryFieldItSets) {
    open("test/shooter_Turret");
    auto* handler = object("Soldier").get_component<DamageHandler>();
    ASSERT_NE(handler, nullptr);
    // References in the scene must resolve to the very objects and components that were loaded, so
    // addresses are compared here and for the turret's shooter below.
    EXPECT_EQ(handler->enemy_soldier.get(), &object("Soldier"));
    EXPECT_TRUE(handler->delayed_death);
    ASSERT_EQ(handler->death_objects.size(), 1u);
    auto* turret = object("Soldier/Gun").get_component<AITurret>();
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->shooter.get(), object("Soldier/Gun").get_component<Shooter>());
    EXPECT_EQ(turret->wake_interval, 0.5f);
}

TEST_F(ShooterSceneTest, EveryKitTypeIsRegisteredWithItsOperations) {
    const TypeRegistry& types = world.types();
    // Types are looked up by text, so renaming one without its registered name would show here and
    // not at compile time.
    for (const char* name : {"DamageHandler", "AITurret", "Shooter", "HitScanBullet", "TouchLook",
                             "Weapon", "PlayerWeapons"}) {
        EXPECT_NE(types.find(name), nullptr) << name;
    }
    EXPECT_NE(types.find("DamageHandler")->find_operation("ApplyDamage"), nullptr);
    EXPECT_NE(types.find("Shooter")->find_operation("Fire"), nullptr);
    EXPECT_NE(types.find("PlayerWeapons")->find_operation("NextWeapon"), nullptr);
}

}  // namespace
}  // namespace lf::shooter
