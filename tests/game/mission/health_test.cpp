// The player's health gauge: hits capped at 0.25, 0.4 while the defuse prompt shows, the failure
// below 0.1, and medikits that add half a bar for one saved medikit.
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

// Drives the player's health gauge in an opened mission scene and reads its fill back. Hits come
// through the mission controller or the kits' hooks, medikits through the HUD button. The failure
// panel follows a fall by a quarter second of game time, so the waits stop just short of that
// moment or just past it. start() has to come first, because the helpers look their objects up in
// the open scene.
class Health : public MissionTest {
  protected:
    GameObject& defuse_prompt() { return object("Canvas/HUD/DefusePrompt"); }
    bool failure_shown() { return object("Canvas/FailedPanel").active_self(); }
};

TEST_F(Health, AHitCostsItsDamageInHundredthsUpToAQuarter) {
    // Every case calls start() again, so its hit lands on a full gauge: 3 takes 0.03 and leaves
    // 0.97, while 25 and 100 both take 0.25.
    const std::pair<float, float> cases[] = {{3, 0.97f}, {25, 0.75f}, {100, 0.75f}, {0, 1.0f}};
    for (const auto& [damage, left] : cases) {
        SCOPED_TRACE(damage);
        start();
        mission().Damge_Player_Health(damage);
        EXPECT_NEAR(health().fill_amount(), left, 1e-5f);
    }
}

TEST_F(Health, WhileTheDefusePromptShowsAHitCostsPointFourAndTheThirdEndsTheRun) {
    start();
    defuse_prompt().set_active(true);
    mission().Damge_Player_Health(3);
    mission().Damge_Player_Health(3);
    // Two hits of 0.4 leave 0.2, still above the limit, so the next half second must bring no
    // panel. The third would reach -0.2 but stops at 0.
    EXPECT_NEAR(health().fill_amount(), 0.2f, 1e-5f);
    run_for(0.5);
    EXPECT_FALSE(failure_shown());
    mission().Damge_Player_Health(3);
    EXPECT_EQ(health().fill_amount(), 0.0f);
    run_for(0.3);
    EXPECT_TRUE(failure_shown());
}

TEST_F(Health, ExactlyOneTenthIsAliveAndTheFailurePanelFollowsAQuarterSecondAfterAFall) {
    start();
    health().set_fill_amount(0.1f);
    // A hit of 0 leaves the gauge at exactly 0.1; the later hit of 1 takes it to 0.09 and starts
    // the failure.
    mission().Damge_Player_Health(0);
    run_for(1);
    EXPECT_FALSE(failure_shown());
    mission().Damge_Player_Health(1);
    run_for(0.2);
    EXPECT_FALSE(failure_shown());
    run_for(0.1);
    EXPECT_TRUE(failure_shown());
    run_frames(1);
    EXPECT_EQ(world.time_scale(), 0.0f);
}

TEST_F(Health, EnemyBulletsAndBlastsReachTheGaugeThroughTheKitHooks) {
    start();
    GameObject& rig = object("PlayerController");
    shooter::hooks().player_hit(rig, 3.0f);
    weapons::hooks().player_collider_hit(*rig.get_component<CharacterController>(), 7.0f);
    EXPECT_NEAR(health().fill_amount(), 0.90f, 1e-5f);
}

TEST_F(Health, AMedikitAddsHalfABarForOneSavedMedikit) {
    struct Case {
        float before;
        int owned;
        float after;
        int left;
    };
    // The gauge tops out at 1.0, so 0.8 gains only 0.2 and still uses up a medikit. A full gauge
    // spends none, and with none owned 0.4 stays as it is.
    const Case cases[] = {
        {0.8f, 1, 1.0f, 0}, {0.3f, 2, 0.8f, 1}, {1.0f, 5, 1.0f, 5}, {0.4f, 0, 0.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        prefs().set_int(Saved_Keys::First_Time, 1);
        prefs().set_int(Saved_Keys::Madikit, c.owned);
        start();
        health().set_fill_amount(c.before);
        ASSERT_TRUE(click("Canvas/HUD/Medikit"));
        EXPECT_NEAR(health().fill_amount(), c.after, 1e-5f);
        EXPECT_EQ(prefs().get_int(Saved_Keys::Madikit, -1), c.left);
        EXPECT_EQ(text("Canvas/HUD/MedikitCount"), std::to_string(c.left));
    }
}

TEST_F(Health, AMedikitInTheLastQuarterSecondDoesNotCancelTheFailure) {
    prefs().set_int(Saved_Keys::First_Time, 1);
    prefs().set_int(Saved_Keys::Madikit, 1);
    start();
    health().set_fill_amount(0.05f);
    mission().Damge_Player_Health(1);
    ASSERT_TRUE(click("Canvas/HUD/Medikit"));
    // 0.05 less 0.01 plus 0.5. The gauge is well above the limit again, yet the failure that the
    // hit started goes ahead.
    EXPECT_NEAR(health().fill_amount(), 0.54f, 1e-5f);
    run_for(0.3);
    EXPECT_TRUE(failure_shown());
}

TEST_F(Health, TheOlderBarFailsTheRunAtFiveOrLess) {
    start();
    mission().updatePlayerHealthBar();
    run_for(0.3);
    EXPECT_FALSE(failure_shown());
    mission().playerHealthBarWidth = 5;
    mission().updatePlayerHealthBar();
    run_for(0.3);
    EXPECT_TRUE(failure_shown());
}

TEST_F(Health, LeavingAfterDeathOpensTheMenuTwoSecondsLater) {
    start();
    mission().waitforPlayertoDie();
    run_for(1.9);
    EXPECT_EQ(world.scene_name(), "GamePlayRegion01");
    run_for(0.2);
    EXPECT_EQ(world.scene_name(), "Main_MenuS");
}

}  // namespace
}  // namespace lf::test
