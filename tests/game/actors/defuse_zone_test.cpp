// The bomb's defuse zone, with the player walked into the shipped scene's volume: the prompt
// follows entering and leaving, and the progress at 90 % defuses the bomb once. And the firing
// range's dummies, which fall once a bullet hits them.
#include "engine/animation/legacy_animation.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/EnemyScript.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "kits/shooter/hit_scan.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

class DefuseZone : public MissionTest {
  protected:
    void SetUp() override {
        start();
        mission().activate_Bomb();
        run_frames(1);
    }
    LookAtPlayer& zone() { return *world.find_first<LookAtPlayer>(); }
    bool prompt_shown() { return object("Canvas/HUD/DefusePrompt").active_self(); }
    void put(GameObject& thing, const glm::vec3& at) { thing.transform().set_position(at); }
    glm::vec3 inside() { return object("Bomb/BombZone").transform().position(); }
    glm::vec3 outside() { return inside() + glm::vec3(0, 0, 10); }
    GameObject& player() { return object("PlayerController"); }
    void set_progress(float amount) { prompt().helping_Loader->set_fill_amount(amount); }
    // Frames until the next physics step has run (a frame of 1/60 s may hold none).
    void run_physics_step() {
        const double before = world.fixed_time();
        while (world.fixed_time() == before) run_frames(1);
    }
    // Entering, then the first step of staying.
    void enter(GameObject& thing, const glm::vec3& at) {
        put(thing, at);
        run_physics_step();
        run_physics_step();
    }
};

TEST_F(DefuseZone, RegistersAsTheBombStatusNotDefused) {
    EXPECT_EQ(Game_Controller::Instance().ref_BombStatus.get(), &zone());
    EXPECT_FALSE(zone().is_Bomb_defuse);
}

TEST_F(DefuseZone, ThePromptShowsWhileThePlayerIsInside) {
    enter(player(), inside());
    EXPECT_TRUE(prompt_shown());
    EXPECT_TRUE(log().contains("VRelPlayerController"));
    put(player(), outside());
    run_physics_step();
    EXPECT_FALSE(prompt_shown());
}

TEST_F(DefuseZone, NinetyPercentDefusesInTheNextPhysicsStepAndOnlyOnce) {
    put(player(), inside());
    run_physics_step();
    set_progress(0.89f);
    for (int i = 0; i < 5; ++i) run_physics_step();
    EXPECT_FALSE(zone().is_Bomb_defuse);
    set_progress(0.9f);
    run_physics_step();
    EXPECT_TRUE(zone().is_Bomb_defuse);
    EXPECT_TRUE(zone().canRun);
    EXPECT_FALSE(prompt_shown());
    const auto calls = world.scheduled_calls(*world.find_first<GamePlayCanvasPanel>());
    EXPECT_EQ(calls, (std::vector<std::string>{"GameCompleteVoiceOver", "GameComplete"}));

    // Staying on: the prompt is hidden in every step, nothing is completed again.
    object("Canvas/HUD/DefusePrompt").set_active(true);
    set_progress(0.95f);
    run_physics_step();
    EXPECT_FALSE(prompt_shown());
    // The zone goes with the bomb after its delay; the completion panel comes 7 s after the defuse.
    run_for(2.1);
    EXPECT_EQ(world.find_path("Bomb"), nullptr);
    run_for(5);
    EXPECT_TRUE(object("Canvas/CompletePanel").active_self());
    EXPECT_EQ(text("Canvas/HUD/BombTimerText"), "Bomb Defused ! Get Cover.");
}

TEST_F(DefuseZone, LeavingAtSixtyAndComingBackAtNinetyFiveDefusesAtOnce) {
    put(player(), inside());
    run_physics_step();
    ASSERT_TRUE(click("Canvas/HUD/DefusePrompt"));
    while (prompt().helping_Loader->fill_amount() < 0.6f) run_frames(1);
    put(player(), outside());
    while (prompt().helping_Loader->fill_amount() < 0.95f) run_frames(1);
    EXPECT_FALSE(zone().is_Bomb_defuse);
    enter(player(), inside());
    EXPECT_TRUE(zone().is_Bomb_defuse);
}

TEST_F(DefuseZone, StayingOutUntilTheTopEmptiesTheProgressAndDefusesNothing) {
    put(player(), inside());
    run_physics_step();
    ASSERT_TRUE(click("Canvas/HUD/DefusePrompt"));
    while (prompt().helping_Loader->fill_amount() < 0.6f) run_frames(1);
    put(player(), outside());
    run_frames(45);
    EXPECT_EQ(prompt().helping_Loader->fill_amount(), 0.0f);
    enter(player(), inside());
    EXPECT_FALSE(zone().is_Bomb_defuse);
}

TEST_F(DefuseZone, AnyColliderLeavingHidesThePrompt) {
    put(player(), inside());
    GameObject& crate = world.create_object("Crate");
    crate.add_component<Rigidbody>().use_gravity = false;
    crate.add_component<BoxCollider>();
    enter(crate, inside() + glm::vec3(1, 0, 0));
    EXPECT_TRUE(prompt_shown());
    EXPECT_TRUE(log().contains("VRelCrate"));
    put(crate, outside());
    run_physics_step();
    EXPECT_FALSE(prompt_shown()) << "the player is still inside";
    set_progress(0.9f);
    run_physics_step();
    EXPECT_TRUE(zone().is_Bomb_defuse) << "a crate inside is harmless; the player's stay counts";
}

TEST_F(DefuseZone, APartOfThePlayerShowsNoPromptButItsStayCounts) {
    // Only the player's trigger capsule, a child of the root, reaches the volume.
    player().get_component<CharacterController>()->set_enabled(false);
    player().add_component<Rigidbody>().use_gravity = false;
    put(player(), inside());
    run_physics_step();
    EXPECT_FALSE(prompt_shown());
    set_progress(0.9f);
    run_physics_step();
    EXPECT_TRUE(zone().is_Bomb_defuse);
}

TEST_F(DefuseZone, OnceTheCountdownRunsOutNoDefuseIsTaken) {
    set_field(mission(), "GameController", "ref_bombTimer", 0.5f);
    enter(player(), inside());
    ASSERT_TRUE(prompt_shown());
    while (log_count("Blast") == 0) run_frames(1);
    EXPECT_FALSE(prompt_shown()) << "the prompt goes as the countdown runs out";
    // Leaving and coming back at full progress in the blast's 4 s.
    put(player(), outside());
    run_physics_step();
    set_progress(0.95f);
    enter(player(), inside());
    EXPECT_FALSE(prompt_shown());
    EXPECT_FALSE(zone().is_Bomb_defuse);
    run_for(4.5);
    EXPECT_TRUE(object("Canvas/FailedPanel").active_self());
    EXPECT_FALSE(object("Canvas/CompletePanel").active_self());
}

class Dummies : public MissionTest {};

TEST_F(Dummies, ADummyFallsOnceABulletHitsItAndOnlyThen) {
    open_mission();
    GameObject& hit = object("FiringRange/Dummy0");
    GameObject& missed = object("FiringRange/Dummy1");
    const glm::vec3 at = hit.transform().position();
    const std::vector<TemplateRef> no_effects;
    ASSERT_TRUE(shooter::hit_scan(
        {at - glm::vec3(0, 0, 5), {0, 0, 1}, 20, 10, shooter::default_shot_layers, no_effects, 0}));
    run_frames(2);
    EXPECT_TRUE(hit.get_component<EnemyScript>()->isShot);
    EXPECT_TRUE(hit.get_component<LegacyAnimation>()->is_playing("DummyDown"));
    EXPECT_FALSE(missed.get_component<EnemyScript>()->isShot);
    EXPECT_FALSE(missed.get_component<LegacyAnimation>()->is_playing());

    // The hostage dummy behaves the same.
    GameObject& hostage = object("FiringRange/Dummy2");
    hostage.get_component<HostageScript>()->isShot = true;
    run_frames(1);
    EXPECT_TRUE(hostage.get_component<LegacyAnimation>()->is_playing("DummyDown"));
}

}  // namespace
}  // namespace lf::test
