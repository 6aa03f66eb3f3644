/*
 * Exercises weapons through the player rig that holds them: picking them up, drawing, firing and
 * reloading, and the combat events a shot leaves behind. The fixture builds the whole rig and
 * keeps its PlayerWeapons and the camera, which is both the parent of held weapons and the point
 * shots leave from. Weapons are held in the order they were picked up, and that index is what
 * selecting uses. Timed steps need frames to run between a call and its check.
 */
#include "kits/shooter/weapons.h"

#include "engine/physics/collider.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/player_rig.h"
#include "kits/shooter/surface.h"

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
    // Gives a weapon lying loose in the world with default settings; nothing holds it until the
    // rig comes near or a test calls pick_up.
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
    // Pickup has to reach down from the rig's origin to its feet, so a weapon one unit below
    // counts as near while the one 5 units to the side does not.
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
    // The first weapon taken becomes the current one. Others are held but inactive, so only one is
    // shown at a time.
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
    // Quick enough to allow a shot on each frame, so that the clip and not the rate is what stops
    // the ten attempts at three shots.
    gun.fire_rate = 100.0f;
    int shots = 0;
    for (int i = 0; i < 10; ++i) {
        shots += gun.fire();
        run_frames(1);
    }
    EXPECT_EQ(shots, 3);

    // The empty clip takes 3 of the 4 rounds in reserve. After one more shot only 1 round is
    // missing, which uses up the last of the reserve. No frame runs in between, as this weapon's
    // reload takes effect at once.
    gun.reload();
    EXPECT_EQ(gun.ammo_in_clip, 3);
    EXPECT_EQ(gun.reserve_ammo, 1);
    gun.fire();
    gun.reload();
    EXPECT_EQ(gun.ammo_in_clip, 3);
    EXPECT_EQ(gun.reserve_ammo, 0);
}

TEST_F(WeaponsTest, ATimedReloadFillsTheClipAtItsEndAndADrawWaitsItsTime) {
    Weapon& pistol = weapon_at("Pistol", {});
    Weapon& rifle = weapon_at("Rifle", {});
    // Taken in this order, the pistol is index 0 and the rifle index 1 for the calls to select
    // below.
    for (Weapon* w : {&pistol, &rifle}) {
        w->fire_rate = 100.0f;
        w->reload_time = 1.0f;
        w->switch_time = 0.5f;
        rig->pick_up(*w);
    }
    pistol.ammo_in_clip = 1;
    rig->reload();
    EXPECT_TRUE(pistol.reloading());
    EXPECT_FALSE(rig->fire()) << "no shot while reloading";
    // The clip is looked at after 0.9 s and again after 1.1 s, on either side of the one-second
    // reload. It must not fill before the end.
    run_for(0.9);
    EXPECT_EQ(pistol.ammo_in_clip, 1);
    run_for(0.2);
    EXPECT_FALSE(pistol.reloading());
    EXPECT_EQ(pistol.ammo_in_clip, 30);

    pistol.ammo_in_clip = 1;
    rig->reload();
    rig->select(1);
    EXPECT_FALSE(rig->fire()) << "the drawn weapon is not ready yet";
    // Just over the switch time of 0.5 s. The rifle's shot also shows that the pistol's unfinished
    // reload does not hold back the weapon now in hand.
    run_for(0.55);
    EXPECT_TRUE(rig->fire());
    rig->select(0);
    // Long enough for both the draw and a full reload, so a reload that had merely been paused
    // would have filled the clip by now.
    run_for(1.5);
    EXPECT_EQ(pistol.ammo_in_clip, 1) << "putting it away dropped the reload";
}

TEST_F(WeaponsTest, EveryShotIsRecordedFromTheEyeWithWhatItStruck) {
    Weapon& gun = weapon_at("Pistol", {});
    gun.fire_rate = 100.0f;
    gun.damage = 20.0f;
    rig->pick_up(gun);
    // The weapon's own object may sit anywhere; the shot leaves the eye.
    gun.transform().local_position = {0.3f, -0.3f, 0.0f};
    const glm::vec3 eye = camera->transform().position();
    auto target = [&](const char* name, glm::vec3 at, bool metal) -> GameObject& {
        GameObject& o = world.create_object(name);
        o.transform().set_position(at);
        // A Surface component is what makes a target count as metal; without one, and without
        // health, it counts as solid.
        if (metal) o.add_component<Surface>();
        o.add_component<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        return o;
    };
    GameObject& body = target("Soldier", eye + glm::vec3(0, 0, 10), false);
    auto& health = body.add_component<DamageHandler>();
    // At 20 damage a shot, the first leaves 10 of the 30 health and the second kills.
    health.set_max_health(30.0f);
    GameObject& wall = target("Wall", eye + glm::vec3(10, 0, 0), false);
    target("Tank", eye + glm::vec3(-10, 0, 0), true);
    run_frames(1);

    struct Case {
        float yaw;  // degrees, about the eye
        std::vector<CombatEventKind> kinds;
        HitSurface surface;
    };
    // The order matters: the first two cases fire at the same body, and the kill in the second
    // needs the damage done by the first. The turns then face the wall at +x, the tank at -x, and
    // empty space behind.
    const Case cases[] = {
        {0.0f, {CombatEventKind::shot, CombatEventKind::hit}, HitSurface::body},
        {0.0f,
         {CombatEventKind::shot, CombatEventKind::hit, CombatEventKind::kill},
         HitSurface::body},
        {90.0f, {CombatEventKind::shot}, HitSurface::solid},
        {-90.0f, {CombatEventKind::shot}, HitSurface::metal},
        {180.0f, {CombatEventKind::shot}, HitSurface::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        rig->transform().set_local_euler_angles({0.0f, c.yaw, 0.0f});
        // Taking the last serial before the shot limits the events read afterwards to those of
        // this one shot.
        const std::uint64_t before = world.service<CombatEvents>().last_serial();
        const glm::vec3 from = camera->transform().position();
        ASSERT_TRUE(rig->fire());
        const auto events = world.service<CombatEvents>().since(before);
        ASSERT_EQ(events.size(), c.kinds.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.kinds[i]);
            EXPECT_TRUE(events[i].by_player);
            EXPECT_EQ(events[i].surface, c.surface);
            EXPECT_NEAR(glm::distance(events[i].from, from), 0.0f, 1e-4f);
        }
        // A shot that strikes nothing is still recorded, and its line ends at the weapon's full
        // range.
        if (c.surface == HitSurface::none)
            EXPECT_NEAR(glm::distance(events[0].to, from), gun.range, 1e-3f);
        if (c.surface == HitSurface::solid) EXPECT_EQ(events[0].struck.get(), &wall);
        // At 100 shots a second the next one is due after 0.01 s, so a single frame is enough for
        // the following case to fire.
        run_frames(1);
    }
}

}  // namespace
}  // namespace lf::shooter
