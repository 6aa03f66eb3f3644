// Tweens and the scroll view's spring, as a menu drives them: forward, reverse from the middle,
// start delays, tweens added and removed at run time, and a spring that arrives and stops.
#include "kits/widgets/tween.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "kits/widgets/display.h"
#include "kits/widgets/scroll_view.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using widgets::AlphaTween;
using widgets::PositionTween;
using widgets::ScaleTween;
using widgets::SpringToTarget;

class TweenTest : public WorldTest {
  protected:
    PositionTween& panel_tween(float duration = 1.0f) {
        auto& tween = panel.add_component<PositionTween>();
        tween.set_enabled(false);
        tween.from = {0, 0, 0};
        tween.to = {100, 0, 0};
        tween.duration = duration;
        return tween;
    }
    float x() const { return panel.transform().local_position.x; }

    GameObject& panel = world.create_object("Panel");
};

TEST_F(TweenTest, ForwardPlayReachesItsEndInGameTimeAndStops) {
    PositionTween& tween = panel_tween();
    tween.play_forward();
    run_for(0.5);
    EXPECT_NEAR(x(), 50, 1);
    world.set_time_scale(0);
    run_for(1.0);
    EXPECT_NEAR(x(), 50, 1);  // game time stands still
    world.set_time_scale(1);
    run_for(0.6);
    EXPECT_EQ(x(), 100);
    EXPECT_FALSE(tween.enabled());
    EXPECT_EQ(tween.factor(), 1.0f);
}

TEST_F(TweenTest, ReverseFromTheMiddleTurnsBackFromWhereItStands) {
    PositionTween& tween = panel_tween();
    tween.play_forward();
    run_for(0.4);
    const float turned_at = x();
    ASSERT_NEAR(turned_at, 40, 1);
    tween.play_reverse();
    run_frames(1);
    const float first_step = x();
    EXPECT_LT(first_step, turned_at);
    EXPECT_GT(first_step, turned_at - 3);  // no jump to either end
    run_for(0.3);
    EXPECT_NEAR(x(), first_step - 30, 1);
    run_for(0.2);
    EXPECT_EQ(x(), 0);
    EXPECT_FALSE(tween.enabled());
    EXPECT_FALSE(tween.plays_forward());
}

TEST_F(TweenTest, EveryPlayWaitsItsStartDelayFirst) {
    PositionTween& tween = panel_tween();
    tween.start_delay = 0.5f;
    tween.play_forward();
    run_for(0.45);
    EXPECT_EQ(x(), 0);
    run_for(0.55);
    EXPECT_NEAR(x(), 50, 1.5);
    run_for(0.6);
    ASSERT_EQ(x(), 100);
    // The delay also holds a reverse; set to 0 the reverse starts at once.
    tween.play_reverse();
    run_for(0.25);
    EXPECT_EQ(x(), 100);
    tween.start_delay = 0.0f;
    tween.play_reverse();
    run_for(0.25);
    EXPECT_NEAR(x(), 75, 1.5);
}

TEST_F(TweenTest, ATweenRemovedWhilePlayingLeavesTheObjectWhereItWas) {
    PositionTween& tween = panel_tween();
    tween.play_forward();
    run_for(0.3);
    world.destroy(tween);
    run_frames(1);
    const float left_at = x();
    EXPECT_EQ(panel.get_component<PositionTween>(), nullptr);
    run_for(1.0);
    EXPECT_EQ(x(), left_at);
}

TEST_F(TweenTest, ATweenAddedAtRunTimeMovesTheCameraAndIsRemovedLater) {
    // The legacy menu's camera pan: add, set ends, play forward, remove 1 s later.
    auto& tween = panel.add_component<PositionTween>();
    tween.from = {4000, 0, 0};
    tween.to = {2000, 0, 0};
    tween.play_forward();
    world.destroy(tween, 1.0);
    run_for(1.1);
    EXPECT_EQ(x(), 2000);
    EXPECT_EQ(panel.get_component<PositionTween>(), nullptr);
}

TEST_F(TweenTest, AnEnabledTweenInASceneFilePlaysForwardFromItsStart) {
    auto& tween = panel.add_component<ScaleTween>();
    tween.from = {0, 0, 0};
    tween.to = {2, 2, 2};
    tween.duration = 0.5f;
    tween.curve.kind = widgets::CurveKind::ease_in_out;
    run_for(0.25);
    EXPECT_NEAR(panel.transform().local_scale.x, 1.0f, 0.1f);  // half way, eased symmetric
    run_for(0.3);
    EXPECT_EQ(panel.transform().local_scale, glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, AnAlphaTweenFadesEveryWidgetBelowIt) {
    auto& label = world.create_object("Title", &panel).add_component<widgets::Label>();
    auto& image = world.create_object("Back", &panel).add_component<Image>();
    auto& fade = panel.add_component<AlphaTween>();
    fade.set_enabled(false);
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.duration = 0.5f;
    fade.play_forward();
    run_for(0.6);
    EXPECT_EQ(label.color.a, 0.0f);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(fade.alpha(), 0.0f);
}

TEST_F(TweenTest, ASpringGlidesInRealTimeReachesItsTargetAndStops) {
    panel.transform().local_position = {-242, 0, 0};
    auto& spring = panel.add_component<SpringToTarget>();
    spring.target = {-725, 0, 0};
    world.set_time_scale(0);  // a paused game does not stop the page
    run_for(0.1);
    EXPECT_LT(x(), -242);
    EXPECT_GT(x(), -725);
    run_for(3.0);
    EXPECT_EQ(x(), -725);
    EXPECT_FALSE(spring.enabled());
    spring.target = {-242, 0, 0};
    run_for(3.0);
    EXPECT_EQ(x(), -725);  // a disabled spring holds still until enabled again
    spring.set_enabled(true);
    run_for(3.0);
    EXPECT_EQ(x(), -242);
}

TEST_F(TweenTest, ADragStopsTheSpringAndMovesOnlyAllowedAxes) {
    auto& view = panel.add_component<widgets::ScrollView>();
    auto& spring = panel.add_component<SpringToTarget>();
    spring.target = {-500, 0, 0};
    view.drag({-10, 30});
    EXPECT_FALSE(spring.enabled());
    EXPECT_EQ(panel.transform().local_position, glm::vec3(-10, 0, 0));
}

}  // namespace
}  // namespace lf::test
