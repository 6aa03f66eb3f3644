// The mission screen's logic without a window: where the edge arrows point, how far the mouse
// turns the view, how long shot effects live, and how the weapon in hand moves.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/asset_library.h"
#include "frontend/combat_feedback.h"
#include "frontend/hud_overlay.h"
#include "frontend/mouse_look.h"
#include "frontend/viewmodel.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/weapons.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

TEST(HudLogic, AnEdgeArrowSitsOnTheSideOfWhatItPointsAt) {
    struct Case {
        float bearing;
        glm::vec2 tip;
    };
    // A 1280 x 720 screen, 20 px in from its sides, 200 from the top and 140 from the bottom.
    const Case cases[] = {
        {0.0f, {640, 200}},     // ahead: the top
        {90.0f, {1260, 360}},   // right
        {-90.0f, {20, 360}},    // left
        {180.0f, {640, 580}},   // behind: the bottom
        {45.0f, {800, 200}},    // ahead and right: the top, off the centre line
        {-135.0f, {420, 580}},  // behind and left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        const EdgeArrow a = edge_arrow(c.bearing, {1280, 720}, {20, 200}, {1260, 580});
        EXPECT_NEAR(a.tip.x, c.tip.x, 0.5f);
        EXPECT_NEAR(a.tip.y, c.tip.y, 0.5f);
        EXPECT_NEAR(glm::length(a.direction), 1.0f, 1e-4f);
    }
}

TEST(HudLogic, TheBearingIsClockwiseFromTheViewSeenFromAbove) {
    const glm::vec3 eye{0, 1.7f, 0};
    const glm::vec3 north{0, 0, 1};
    EXPECT_NEAR(bearing_to(eye, north, {0, 0, 10}), 0.0f, 1e-3f);
    EXPECT_NEAR(bearing_to(eye, north, {10, 5, 0}), 90.0f, 1e-3f) << "height does not count";
    EXPECT_NEAR(bearing_to(eye, north, {-10, 0, 0}), -90.0f, 1e-3f);
    EXPECT_NEAR(std::abs(bearing_to(eye, {1, 0, 0}, {-10, 0, 0})), 180.0f, 1e-3f);
}

TEST(HudLogic, AFullTurnTakes8000PixelsAtTheDefaultAndTheSettingSpansAQuarterToFourTimes) {
    EXPECT_NEAR(degrees_per_pixel(0.5f) * 8000.0f, 360.0f, 1e-3f);
    EXPECT_NEAR(degrees_per_pixel(0.0f) / degrees_per_pixel(0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(degrees_per_pixel(1.0f) / degrees_per_pixel(0.5f), 4.0f, 1e-4f);
    EXPECT_NEAR(degrees_per_pixel(7.0f), degrees_per_pixel(1.0f), 1e-6f) << "out of range clamps";
    // The look control multiplies by its own degrees per unit: the input undoes it.
    const glm::vec2 in = mouse_look_input({400.0f, 100.0f}, 0.5f, 0.5f);
    EXPECT_NEAR(in.x * 0.5f, 18.0f, 1e-3f);
    EXPECT_NEAR(in.y * 0.5f, -4.5f, 1e-3f) << "the mouse's y runs down, the look's up";
    EXPECT_EQ(mouse_look_input({400.0f, 0.0f}, 0.5f, 0.0f), glm::vec2(0.0f));
}

class FeedbackTest : public test::WorldTest {};

TEST_F(FeedbackTest, ShotEffectsLiveTheirTimeAndTheHitsFeedTheHud) {
    auto& events = world.service<shooter::CombatEvents>();
    shooter::CombatEvent shot;
    shot.kind = shooter::CombatEventKind::shot;
    shot.by_player = true;
    shot.to = {0, 0, 10};
    shot.surface = shooter::HitSurface::metal;
    events.record(shot);
    shooter::CombatEvent hurt;
    hurt.kind = shooter::CombatEventKind::player_hurt;
    hurt.from = {5, 0, 0};
    events.record(hurt);

    CombatFeedback feedback;
    feedback.update(world);
    auto kinds = [&] {
        std::vector<EffectKind> out;
        for (const ShotEffect& e : feedback.effects()) out.push_back(e.kind);
        return out;
    };
    EXPECT_EQ(kinds(), std::vector<EffectKind>{EffectKind::tracer});
    EXPECT_EQ(feedback.player().last_shot, world.time());
    ASSERT_EQ(feedback.player().hurts.size(), 1u);
    run_for(0.2);
    feedback.update(world);
    EXPECT_TRUE(kinds().empty()) << "the tracer is brief";
    run_for(1.0);
    feedback.update(world);
    EXPECT_TRUE(feedback.effects().empty());
    EXPECT_TRUE(feedback.player().hurts.empty()) << "the damage arrow shows for a second";
    feedback.update(world);
    EXPECT_TRUE(feedback.effects().empty()) << "events are taken once";
}

class HeldWeapons : public test::WorldTest {};

// Every weapon the player can hold, by template: its hands model loads whole with the clips the
// window plays and a muzzle, stays low-poly, and moves as a held weapon should.
TEST_F(HeldWeapons, EveryWeaponsHandsLoadWithTheirMuzzleAndClipsAndMoveAsHeld) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    ASSERT_TRUE(assets);
    const char* templates[] = {"Pistol",  "M16",  "MP44",     "Rapture",
                               "ShotGun", "A400", "Silencer", "Grenade"};
    std::set<std::string> models;
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        GameObject* object = world.instantiate(name);
        ASSERT_TRUE(object);
        const auto* weapon = object->get_component<shooter::Weapon>();
        ASSERT_TRUE(weapon);
        const std::string model = weapon->viewmodel.name;
        ASSERT_FALSE(model.empty());
        models.insert(model);
        std::string error;
        const auto whole = assets->model(model, ModelParts::everything, error);
        ASSERT_TRUE(whole) << error;
        EXPECT_TRUE(whole->find_node(shooter::Weapon::muzzle_node));
        for (std::string_view clip : shooter::Weapon::viewmodel_clips)
            EXPECT_TRUE(whole->find_clip(clip)) << clip;
        EXPECT_GT(whole->triangle_count(), 200u);
        EXPECT_LE(whole->triangle_count(), 3000u) << "low-poly";

        PlayerFeedback fb;
        ViewmodelInput in{model, assets->model(model, ModelParts::skeleton, error), 10.0, 0.0f,
                          &fb};
        const Viewmodel rest = make_viewmodel(in);
        EXPECT_EQ(rest.clip, "idle");
        EXPECT_GT(rest.muzzle.x, 0.0f) << "held to the right";
        EXPECT_LT(rest.muzzle.y, 0.0f) << "and low";
        EXPECT_GT(rest.muzzle.z, 0.3f) << "ahead of the hand";
        // The muzzle shows on screen, right of and below the crosshair (a 55 degree view).
        const float across = rest.muzzle.x / rest.muzzle.z, down = -rest.muzzle.y / rest.muzzle.z;
        EXPECT_GT(across, 0.02f);
        EXPECT_GT(down, 0.05f);
        EXPECT_LT(down, std::tan(glm::radians(27.5f)));

        fb.last_shot = 10.0 - 1.0 / 30.0;
        const Viewmodel fired = make_viewmodel(in);
        EXPECT_EQ(fired.clip, "fire");
        EXPECT_LT(fired.muzzle.z, rest.muzzle.z - 0.02f) << "the kick pulls it back";
        EXPECT_GT(fired.muzzle.y, rest.muzzle.y) << "and up";
        in.now = 11.0;
        EXPECT_NEAR(make_viewmodel(in).muzzle.z, rest.muzzle.z, 0.01f) << "and it settles";

        fb.reload_started = 11.0 - weapon->reload_time * 0.3;
        fb.reload_seconds = weapon->reload_time;
        const Viewmodel reloading = make_viewmodel(in);
        EXPECT_EQ(reloading.clip, "reload");
        const auto magazine = whole->find_node("magazine");
        const auto gun = whole->find_node("weapon");
        ASSERT_TRUE(magazine && gun);
        // How far the magazine is from where the gun holds it.
        const auto out_of_gun = [&](const Viewmodel& v) {
            const auto globals = global_matrices(*whole, v.pose);
            return glm::distance(glm::vec3(globals[static_cast<std::size_t>(*magazine)][3]),
                                 glm::vec3(globals[static_cast<std::size_t>(*gun)][3]));
        };
        EXPECT_GT(out_of_gun(reloading), out_of_gun(rest) + 0.1f) << "the magazine comes out";
        in.now = 11.0 + weapon->reload_time;
        EXPECT_NEAR(out_of_gun(make_viewmodel(in)), out_of_gun(rest), 0.005f) << "and goes home";
        fb.switch_started = in.now;
        fb.switch_seconds = weapon->switch_time;
        const Viewmodel drawn = make_viewmodel(in);
        EXPECT_EQ(drawn.clip, "draw");
        EXPECT_LT(drawn.muzzle.y, rest.muzzle.y - 0.15f) << "drawn from below";
        in.model.clear();
        EXPECT_TRUE(make_viewmodel(in).model.empty()) << "nothing in hand";
        world.destroy(*object);
    }
    EXPECT_EQ(models.size(), std::size(templates)) << "each weapon has hands of its own";
}

// How the pistol in hand answers the player's own motion: a walk bobs it, a turn leaves it a
// little behind and lets it catch up, a fall takes it off the screen.
TEST_F(HeldWeapons, TheWeaponBobsWithTheWalkTrailsATurnAndSinksOnAFall) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    ASSERT_TRUE(assets);
    std::string error;
    ViewmodelInput in{"hands_pistol", assets->model("hands_pistol", ModelParts::skeleton, error),
                      10.0, 0.0f};
    ASSERT_TRUE(in.asset) << error;
    const Viewmodel rest = make_viewmodel(in);
    // The muzzle's rise and fall over a second, standing and walking.
    const auto bob = [&](float walk) {
        ViewmodelInput at = in;
        at.walk = walk;
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 60; ++i) {
            at.now = 10.0 + i / 60.0;
            const float y = make_viewmodel(at).muzzle.y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return high - low;
    };
    EXPECT_LT(bob(0.0f), 0.01f) << "standing, it barely drifts";
    EXPECT_GT(bob(1.0f), bob(0.0f) + 0.008f) << "walking, it bobs";

    const auto across = [](const Viewmodel& v) { return v.muzzle.x / v.muzzle.z; };
    in.turn = {90.0f, 0.0f};
    EXPECT_LT(across(make_viewmodel(in)), across(rest) - 0.01f) << "a turn right leaves it left";
    in.turn = {5000.0f, 0.0f};
    const float flick = across(make_viewmodel(in));
    EXPECT_GT(flick, across(rest) - 0.1f) << "a flick moves it no farther than a fast turn";
    in.turn = {0.0f, 0.0f};

    in.lowered = 1.0f;
    const Viewmodel fallen = make_viewmodel(in);
    EXPECT_GT(-fallen.muzzle.y / fallen.muzzle.z, std::tan(glm::radians(27.5f)))
        << "fallen, it is below the screen's edge";
}

TEST_F(HeldWeapons, TheAmmoHintSaysWhatToPressOnlyWhenItMatters) {
    struct Case {
        int clip, in_clip, reserve;
        std::size_t weapons;
        const char* words;
        bool urgent;
    };
    const Case cases[] = {
        {12, 12, 48, 1, "", false},          // full
        {12, 4, 48, 1, "", false},           // a third left
        {12, 3, 48, 1, "R  reload", false},  // a quarter left: a reminder
        {12, 0, 48, 1, "R  reload", true},   // empty: the trigger only clicks
        {12, 3, 0, 1, "", false},            // nothing to reload from
        {12, 0, 0, 1, "Out of ammo", true},
        {12, 0, 0, 3, "Out of ammo:  1-8  another weapon", true},
        {1, 0, 4, 1, "R  reload", true},  // a one-round weapon
        {1, 1, 4, 1, "", false},
    };
    GameObject& object = world.create_object("Gun");
    auto& weapon = object.add_component<shooter::Weapon>();
    EXPECT_TRUE(ammo_hint(nullptr, 0).words.empty()) << "nothing in hand";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in_clip) + " of " + std::to_string(c.clip) + ", " +
                     std::to_string(c.reserve) + " left");
        weapon.clip_size = c.clip;
        weapon.ammo_in_clip = c.in_clip;
        weapon.reserve_ammo = c.reserve;
        const AmmoHint hint = ammo_hint(&weapon, c.weapons);
        EXPECT_EQ(hint.words, c.words);
        EXPECT_EQ(hint.urgent, c.urgent);
    }
}

}  // namespace
}  // namespace lf
