// The mission screen's logic without a window: where the edge arrows point, how far the mouse
// turns the view, how long shot effects live, and how the weapon in hand moves.
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/combat_feedback.h"
#include "frontend/hud_overlay.h"
#include "frontend/mouse_look.h"
#include "frontend/viewmodel.h"
#include "kits/shooter/combat_events.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

TEST(HudLogic, AnEdgeArrowSitsOnTheSideOfWhatItPointsAt) {
    struct Case {
        float bearing;
        glm::vec2 tip;
    };
    // A 1280 x 720 screen, 20 px in from its edges.
    const Case cases[] = {
        {0.0f, {640, 20}},     // ahead: the top
        {90.0f, {1260, 360}},  // right
        {-90.0f, {20, 360}},   // left
        {180.0f, {640, 700}},  // behind: the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        const EdgeArrow a = edge_arrow(c.bearing, {1280, 720}, 20.0f);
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

TEST(HudLogic, TheWeaponInHandKicksOnAShotDipsOnAReloadAndRisesOnADraw) {
    PlayerFeedback fb;
    ViewmodelInput in{"Rapture", 10.0, 0.0f, &fb};
    const Viewmodel rest = make_viewmodel(in);
    ASSERT_FALSE(rest.parts.empty());
    EXPECT_GT(rest.muzzle.x, 0.0f) << "held to the right";
    EXPECT_LT(rest.muzzle.y, 0.0f) << "and low";
    EXPECT_FALSE(rest.flash);

    fb.last_shot = 10.0;
    const Viewmodel fired = make_viewmodel(in);
    EXPECT_TRUE(fired.flash);
    EXPECT_LT(fired.muzzle.z, rest.muzzle.z) << "the kick pulls it back";
    in.now = 11.0;
    EXPECT_NEAR(make_viewmodel(in).muzzle.z, rest.muzzle.z, 1e-3f) << "and it settles";

    // The body, the first part, is where the weapon is held.
    const auto height = [](const Viewmodel& v) { return v.parts.front().model[3].y; };
    fb.reload_started = 11.0 - 0.9;
    fb.reload_seconds = 1.8f;
    EXPECT_LT(height(make_viewmodel(in)), height(rest) - 0.05f) << "half way through a reload";
    fb.reload_started = PlayerFeedback::never;
    fb.switch_started = 11.0;
    fb.switch_seconds = 0.4f;
    EXPECT_LT(height(make_viewmodel(in)), height(rest) - 0.2f) << "drawn from below";
    in.weapon.clear();
    EXPECT_TRUE(make_viewmodel(in).parts.empty());
}

}  // namespace
}  // namespace lf
