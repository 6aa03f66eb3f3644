#include "kits/shooter/weapons.h"

#include "kits/shooter/player_rig.h"

#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

class WeaponsTest : public test::WorldTest {
  protected:
    WeaponsTest() {
        GameObject& root = build_player_rig(world);
        camera = root.find_child("Camera");
        rig = root.get_component<PlayerWeapons>();
    }
    Weapon& weapon_at(const char* name, glm::vec3 at) {
        GameObject& object = world.create_object(name);
        object.transform().set_position(at);
        return object.add_component<Weapon>();
    }

    GameObject* camera = nullptr;
    PlayerWeapons* rig = nullptr;
};

TEST_F(WeaponsTest, WeaponsAtThePlayersFeetArePickedUp) {
    // As the mission places them: the rig one unit above the marker, weapons on it.
    const glm::vec3 marker(4.0f, 0.0f, 7.0f);
    rig->transform().set_position(marker + glm::vec3(0.0f, 1.0f, 0.0f));
    Weapon& pistol = weapon_at("Pistol", marker);
    Weapon& rifle = weapon_at("Rifle", marker);
    Weapon& far_away = weapon_at("Sniper", marker + glm::vec3(5.0f, 0.0f, 0.0f));

    run_frames(1);

    ASSERT_EQ(rig->weapons().size(), 2u);
    EXPECT_EQ(rig->weapons()[0].get(), &pistol);
    EXPECT_EQ(rig->weapons()[1].get(), &rifle);
    EXPECT_FALSE(far_away.held());
    EXPECT_EQ(pistol.game_object().parent(), camera);
    EXPECT_EQ(rig->current(), &pistol);
    EXPECT_TRUE(pistol.game_object().active_in_hierarchy());
    EXPECT_FALSE(rifle.game_object().active_in_hierarchy());

    rig->next_weapon();
    EXPECT_EQ(rig->current(), &rifle);
    EXPECT_FALSE(pistol.game_object().active_in_hierarchy());

    run_frames(5);  // held weapons are not taken twice
    EXPECT_EQ(rig->weapons().size(), 2u);
}

TEST_F(WeaponsTest, ShotsSpendTheClipAndReloadFillsItFromTheReserve) {
    Weapon& gun = weapon_at("Rifle", {});
    gun.clip_size = 3;
    gun.ammo_in_clip = 3;
    gun.reserve_ammo = 4;
    gun.fire_rate = 100.0f;
    int shots = 0;
    for (int i = 0; i < 10; ++i) {
        shots += gun.fire();
        run_frames(1);
    }
    EXPECT_EQ(shots, 3);

    gun.reload();
    EXPECT_EQ(gun.ammo_in_clip, 3);
    EXPECT_EQ(gun.reserve_ammo, 1);
    gun.fire();
    gun.reload();
    EXPECT_EQ(gun.ammo_in_clip, 3);
    EXPECT_EQ(gun.reserve_ammo, 0);
}

}  // namespace
}  // namespace lf::shooter
