/*
 * Kills soldiers and other damageable objects through their DamageHandler and checks what each
 * death sets off: the collider, the kill counter, the pending score flag, the mission's score and
 * the death voice. The fixture builds the sound object and the mission first, then each test
 * spawns its victims, runs a frame and applies damage. The counter and the flag are static members
 * of GameController, so they are shared by all soldiers in a test.
 */
#include <string>

#include "engine/physics/collider.h"
#include "game/actors/EnemyController.h"
#include "game/audio/Sound_Controller.h"
#include "game/mission/GameController.h"
#include "kits/shooter/damage_handler.h"
#include "tests/game/actors/soldier_fixture.h"

namespace lf::test {
namespace {

// Stands in for the sound manager's death voice, which the report asks for by name.
class DeathVoiceProbe : public Behaviour {
  public:
    int voices = 0;
    void playDeathVoice() { ++voices; }
    template <class V>
    static void operations(V& v) {
        // The string is what a call by name looks up, so it has to match the name the report uses.
        v.op("playDeathVoice", &DeathVoiceProbe::playDeathVoice);
    }
};

class DeathReport : public SoldierTest {
  protected:
    DeathReport() {
        register_type<DeathVoiceProbe>(world.types(), "DeathVoiceProbe");
        GameObject& sound = world.create_object("Sound_Controller");
        sound.add_component<Sound_Controller>();
        // The probe sits on the same object as Sound_Controller, so a call by name sent to that
        // object reaches it.
        voice = &sound.add_component<DeathVoiceProbe>();
        mission = &world.create_object("GameController").add_component<GameController>();
        // Above the kills of any test here: the counter is never expected to pass 1.
        GameController::enemiesShouldDie = 10;
    }

    // A soldier of the mission's templates, named as the mission or the scene names it.
    EnemyController& soldier(const std::string& kind, const std::string& name) {
        EnemyController& s = spawn(kind, {0.0f, 0.0f, 0.0f});
        // Renamed after the spawn, because the name helps decide whether the death counts.
        s.game_object().set_name(name);
        return s;
    }
    // Takes a handler from the soldier or its children and dereferences it at once, so the spawned
    // kind must carry one.
    static shooter::DamageHandler& handler(EnemyController& s) {
        return *s.game_object().get_component_in_children<shooter::DamageHandler>();
    }

    // Both are borrowed from objects in the world, which the fixture does not own separately.
    DeathVoiceProbe* voice = nullptr;
    GameController* mission = nullptr;
};

TEST_F(DeathReport, ACountedKillDiesCountsScoresAndSpeaks) {
    place_player({0.0f, 1.0f, 60.0f});
    EnemyController& rifleman = soldier("Rifleman", "Rifleman(Clone)");
    run_frames(1);
    shooter::DamageHandler& hit_zone = handler(rifleman);
    BoxCollider& box = *hit_zone.game_object().get_component<BoxCollider>();
    hit_zone.apply_damage(1000.0f);
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(rifleman.isAlive);
    EXPECT_EQ(GameController::enemyDeathCounter, 1);
    EXPECT_EQ(mission->run_score(), 20);
    // The flag is down again because this death's 20 points are already in the run score.
    EXPECT_FALSE(GameController::addScore);
    EXPECT_EQ(voice->voices, 1);
}

TEST_F(DeathReport, AnIdleTerroristDiesAndSpeaksButItsScoreWaitsForTheNextCountedKill) {
    place_player({0.0f, 1.0f, 60.0f});
    EnemyController& guard = soldier("Idle_Terrorist_1.0", "Idle_Terrorist_1.0");
    EnemyController& rifleman = soldier("Rifleman", "Rifleman(Clone)");
    run_frames(1);
    handler(guard).apply_damage(1000.0f);
    EXPECT_FALSE(guard.isAlive);
    EXPECT_EQ(GameController::enemyDeathCounter, 0);
    EXPECT_TRUE(GameController::addScore);
    EXPECT_EQ(mission->run_score(), 0);
    EXPECT_EQ(voice->voices, 1);
    handler(rifleman).apply_damage(1000.0f);
    EXPECT_EQ(GameController::enemyDeathCounter, 1);
    // Two deaths but 20 points, not 40: the guard only raised the flag, and a flag cannot hold two
    // scores.
    EXPECT_EQ(mission->run_score(), 20);
    EXPECT_EQ(voice->voices, 2);
}

// What counts as a kill: the guard's root name as before, or the soldier template's word, so a
// new kind of guard needs no name of its own.
TEST_F(DeathReport, AKillCountsUnlessTheGuardsNameOrTheTemplateSaysOtherwise) {
    struct Case {
        const char* kind;
        const char* name;
        bool countsAsKill;
        int counted;
    };
    const Case cases[] = {{"Rifleman", "Rifleman(Clone)", true, 1},
                          {"Rifleman", "Sentry(Clone)", false, 0},
                          {"Rifleman", "Idle_Terrorist_1.0", true, 0},
                          {"Idle_Terrorist_1.0", "Idle_Terrorist_1.0(Clone)", false, 0}};
    place_player({0.0f, 1.0f, 60.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is static and would carry over from row to row; from zero, each row reads 0
        // or 1.
        GameController::enemyDeathCounter = 0;
        EnemyController& s = soldier(c.kind, c.name);
        // Replaces the value the spawn left, so a row can set word and name against each other: in
        // the third row the guard's name wins over true.
        s.countsAsKill = c.countsAsKill;
        run_frames(1);
        handler(s).apply_damage(1000.0f);
        EXPECT_FALSE(s.isAlive);
        EXPECT_EQ(GameController::enemyDeathCounter, c.counted);
    }
}

TEST_F(DeathReport, ALiveGrenadeReportsNothing) {
    GameObject& grenade = world.create_object("GrenadeLive(Clone)");
    auto& box = grenade.add_component<BoxCollider>();
    auto& fuse = grenade.add_component<shooter::DamageHandler>();
    fuse.health = 1.0f;
    run_frames(1);
    fuse.apply_damage(5.0f);
    // The damage of 5 exceeds the health of 1, yet the collider stays on and no score is pending,
    // unlike the crate in the next test.
    EXPECT_TRUE(box.enabled());
    EXPECT_FALSE(GameController::addScore);
    EXPECT_EQ(GameController::enemyDeathCounter, 0);
    EXPECT_EQ(voice->voices, 0);
}

TEST_F(DeathReport, AHandlerWithoutASoldierOnlyBooksThePendingScore) {
    GameObject& crate = world.create_object("Crate");
    auto& box = crate.add_component<BoxCollider>();
    auto& health = crate.add_component<shooter::DamageHandler>();
    health.health = 1.0f;
    // The handler's soldier is the crate itself, which has no EnemyController, so there is no one
    // to count or to speak for.
    health.enemy_soldier = crate;
    run_frames(1);
    health.apply_damage(5.0f);
    EXPECT_FALSE(box.enabled());
    EXPECT_TRUE(GameController::addScore);
    EXPECT_EQ(GameController::enemyDeathCounter, 0);
    EXPECT_EQ(voice->voices, 0);
}

}  // namespace
}  // namespace lf::test
