// The sniper kit's gun, bullet and hit sound beyond their sound gate: a shot leaves the muzzle,
// flies through its shooter and trigger volumes, hits the first solid collider, and the hit
// sound left there goes away after its lifetime.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/register.h"
#include "kits/sniper/sniper_bullet.h"
#include "kits/sniper/sniper_gun.h"
#include "tests/kits/weapons/damage_probe.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using sniper::SniperBullet;
using sniper::SniperGun;

class SniperTest : public WorldTest {
  protected:
    SniperTest() {
        damage_journal().clear();
        register_type<DamageProbe>(world.types(), "SniperDamageProbe");
    }

    GameObject& box(std::string name, glm::vec3 at, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = world.create_object(std::move(name), parent);
        o.transform().set_position(at);
        auto& c = o.add_component<BoxCollider>();
        c.size = {2, 2, 1};
        c.is_trigger = trigger;
        o.add_component<DamageProbe>();
        return o;
    }

    // A rifle at the origin aiming along +z, its muzzle ahead of the shooter's own collider.
    SniperGun& rifle() {
        GameObject& shooter = box("Sniper", {0, 0, 0});
        GameObject& muzzle = world.create_object("Muzzle", &shooter);
        muzzle.transform().local_position = {0, 0, -0.2f};
        box("Scope", {0, 0, 1}, false, &shooter);
        auto& gun = shooter.add_component<SniperGun>();
        gun.bullet = {"test/weapons_SniperBullet"};
        gun.muzzle = Ref<GameObject>(muzzle);
        return gun;
    }

    std::size_t count(std::string_view name) const {
        std::size_t n = 0;
        world.each_object([&](GameObject& o) { n += o.name() == name; });
        return n;
    }
};

TEST_F(SniperTest, AShotHitsTheFirstSolidColliderAndLeavesItsHitSoundThere) {
    SniperGun& gun = rifle();
    box("Zone", {0, 0, 10}, true);
    box("Target", {0, 0, 30});
    box("Behind", {0, 0, 31.5f});
    run_frames(1);

    ASSERT_TRUE(gun.Fire());
    EXPECT_FALSE(gun.Fire()) << "still cycling";
    run_for(0.2);

    EXPECT_EQ(damage_journal(), std::vector<std::string>{"damage Target 80"});
    EXPECT_EQ(count("weapons_SniperBullet(Clone)"), 0u);
    GameObject* hit = world.find("weapons_SniperHit(Clone)");
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->transform().position().z, 29.5f, 1e-3f);
    Ref<GameObject> hit_sound(hit);
    run_for(1.5);
    EXPECT_FALSE(hit_sound.alive());

    EXPECT_TRUE(gun.Fire()) << "a second after the first shot";
}

TEST_F(SniperTest, ABulletThatMeetsNothingGoesAfterItsRange) {
    SniperGun& gun = rifle();
    box("Beyond", {0, 0, 52});  // range 50 from the muzzle at -0.2
    run_frames(1);
    ASSERT_TRUE(gun.Fire());
    Ref<GameObject> bullet(world.find("weapons_SniperBullet(Clone)"));
    ASSERT_TRUE(bullet.alive());
    run_for(0.5);
    EXPECT_FALSE(bullet.alive());
    EXPECT_TRUE(damage_journal().empty());
    EXPECT_EQ(count("weapons_SniperHit(Clone)"), 0u);
}

}  // namespace
}  // namespace lf::test
