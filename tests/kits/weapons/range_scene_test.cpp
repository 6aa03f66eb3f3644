// The kits' components as a scene file sets them up: every field loads, and the launcher and the
// sniper gun fire what the file names from where it says.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "kits/sniper/sniper_gun.h"
#include "kits/weapons/explosive_damage.h"
#include "kits/weapons/missile_launcher.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using RangeSceneTest = WorldTest;

TEST_F(RangeSceneTest, LoadsAndFiresAsTheFileSays) {
    prefs().set_int("enableSound", 0);
    open("test/weapons_Range");
    run_frames(1);

    auto& launcher = *object("Gunner").get_component<weapons::MissileLauncher>();
    EXPECT_EQ(launcher.spawn_point.get(), &object("Gunner/Muzzle"));
    ASSERT_TRUE(world.send_message(object("Gunner"), "Shoot"));
    GameObject* missile = world.find("weapons_Missile(Clone)");
    ASSERT_NE(missile, nullptr);
    EXPECT_NEAR(glm::distance(missile->transform().position(), glm::vec3(0, 1, 0.5f)), 0.0f, 1e-4f);
    EXPECT_FALSE(launcher.Shoot()) << "one round of ammunition";

    ASSERT_TRUE(world.send_message(object("Sniper"), "Fire"));
    EXPECT_NE(world.find("weapons_SniperBullet(Clone)"), nullptr);
    EXPECT_TRUE(object("Sniper/Barrel").get_component<AudioSource>()->mute());

    run_for(1.5);  // the missile flies 20 units a second to the wall 20 ahead
    EXPECT_EQ(world.find("weapons_Missile(Clone)"), nullptr);
    EXPECT_NE(world.find("weapons_Round(Clone)"), nullptr) << "the explosion effect";
}

}  // namespace
}  // namespace lf::test
