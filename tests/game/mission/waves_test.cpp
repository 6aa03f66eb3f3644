// Enemy waves and counted deaths: one enemy per row every 0.1 s, the row rotation, the cap of
// the kill target, a new wave after N - 1 counted deaths, the kill label, the score and what the
// death report counts.
#include "game/actors/EnemyController.h"
#include "game/actors/LookAtPlayer.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

// The cases start a mission, let game time run so that a wave can create its soldiers, then kill
// some and read the effects. A counted death feeds the static death counter, the kill label, the
// score and the decision to start another wave. Creation is spread over time, so soldiers must be
// given time to appear before they are counted or killed: six rows at 0.1 s apiece need 0.6 s.
class Waves : public MissionTest {};

TEST_F(Waves, AWaveCreatesOneEnemyPerRowAtItsStartWithItsHidingPoints) {
    start();
    const auto& rows = mission().ref_totalEnemiesMetas;
    // The wait comes before each creation, so the first soldier appears at 0.1 s and not at once.
    EXPECT_EQ(soldiers().size(), 0u);
    run_for(0.1);
    ASSERT_EQ(soldiers().size(), 1u);
    run_for(0.5);
    const auto created = soldiers();
    ASSERT_EQ(created.size(), 6u);
    EXPECT_EQ(mission().created_Obj, 6);
    // Six creations over six rows bring the row index round to 0 again.
    EXPECT_EQ(mission().enemy_metaIndex, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Soldiers are listed by kind; find the one standing at this row's start.
        const glm::vec3 at = rows[r].ref_startingPOS->transform().position();
        GameObject* soldier = nullptr;
        for (GameObject* s : created) {
            // Half a unit of slack, because the earliest soldier has already been in the scene for
            // about half a second.
            if (glm::distance(s->transform().position(), at) < 0.5f) soldier = s;
        }
        ASSERT_NE(soldier, nullptr) << "row " << r;
        const auto& route = soldier->get_component<EnemyController>()->agentDesitnationTarget;
        ASSERT_EQ(route.size(), rows[r].ref_HidingPOS.size());
        EXPECT_EQ(route[0].get(), rows[r].ref_HidingRoot.get());
    }
}

TEST_F(Waves, OneEnemyInFiveIsARocketGunner) {
    int gunners = 0;
    int total = 0;
    for (int run = 0; run < 10; ++run) {
        // Each run begins anew and is read after its first wave, so ten runs of six soldiers give
        // the 60 checked below.
        start(25);  // a target of 56, so waves keep creating
        run_for(0.7);
        gunners += static_cast<int>(named("Police_Rocket_Gunner(Clone)").size());
        total += static_cast<int>(soldiers().size());
    }
    EXPECT_EQ(total, 60);
    // One in five of 60 is 12 on average. The kind is drawn by chance, so the bounds are wide and
    // accept 4 to 23.
    EXPECT_GT(gunners, 3);
    EXPECT_LT(gunners, 24);
}

TEST_F(Waves, ANewWaveStartsAfterNMinusOneCountedDeathsUpToTheKillTarget) {
    start(2);  // target 10
    run_for(0.7);
    auto alive = soldiers();
    ASSERT_EQ(alive.size(), 6u);
    for (int i = 0; i < 4; ++i) kill(*alive[static_cast<std::size_t>(i)]);
    run_for(0.7);
    EXPECT_EQ(mission().created_Obj, 6) << "four deaths start no wave";
    kill(*alive[4]);
    // Read before any time passes: the fifth death itself sets the count back to zero, ahead of
    // the first creation of the new wave.
    EXPECT_EQ(mission().waveIndexCounter, 0);
    run_for(0.7);
    // The second wave has six rows to serve but only 10 − 6 = 4 soldiers left to make, from rows 0
    // to 3, which leaves the index at 4.
    EXPECT_EQ(mission().created_Obj, 10) << "the fifth death starts one, capped at the target";
    EXPECT_EQ(mission().enemy_metaIndex, 4) << "the rows go on where the last wave stopped";
    EXPECT_EQ(text("Canvas/HUD/EnemiesCountLabel"), "5 / 10");
}

TEST_F(Waves, CountedDeathsScoreTwentyEachWithAPopUp) {
    start(2);
    run_for(0.7);
    auto alive = soldiers();
    for (int i = 0; i < 3; ++i) kill(*alive[static_cast<std::size_t>(i)]);
    EXPECT_EQ(text("Canvas/HUD/EnemiesCountLabel"), "3 / 10");
    EXPECT_EQ(text("Canvas/HUD/ScoreLabel"), "60");
    EXPECT_EQ(named("ScorePopUp(Clone)").size(), 3u);
    EXPECT_EQ(mission().run_score(), 60);
}

TEST_F(Waves, AGuardsDeathCountsNothingAndTheNextCountedDeathAddsTwentyOnce) {
    start(2);
    run_for(0.7);
    kill_guard();
    EXPECT_EQ(text("Canvas/HUD/EnemiesCountLabel"), "0 / 10");
    EXPECT_EQ(text("Canvas/HUD/ScoreLabel"), "0");
    // The guard's death leaves the score pending without paying it out. The next counted death
    // then pays 20, not 40.
    EXPECT_TRUE(GameController::addScore);
    kill(*soldiers()[0]);
    EXPECT_EQ(text("Canvas/HUD/EnemiesCountLabel"), "1 / 10");
    EXPECT_EQ(text("Canvas/HUD/ScoreLabel"), "20");
    // The guard still falls: it is gone three seconds later.
    run_for(3.1);
    EXPECT_EQ(world.find("Idle_Terrorist_1.0"), nullptr);
}

TEST_F(Waves, TheDeathReportSkipsLiveGrenadesAndHandlersWithoutASoldier) {
    start();
    for (const char* name : {"GrenadeLive(Clone)", "Crate"}) {
        SCOPED_TRACE(name);
        GameObject& thing = world.create_object(name);
        thing.add_component<BoxCollider>();
        thing.add_component<shooter::DamageHandler>().apply_damage(1000.0f);
        EXPECT_EQ(GameController::enemyDeathCounter, 0);
        EXPECT_EQ(text("Canvas/HUD/ScoreLabel"), "0");
    }
    EXPECT_TRUE(GameController::addScore) << "a crate's death still marks the pending score";
}

TEST_F(Waves, TheKillTargetMetWithTheBombLiveCompletesNothing) {
    start();
    run_for(0.7);
    // Level 1 has a target of 6, so killing the first wave meets it.
    for (GameObject* s : soldiers()) kill(*s);
    EXPECT_EQ(GameController::enemyDeathCounter, 6);
    // Longer than the 7.1 s within which the completing case below sees its panel, so a late panel
    // would be caught.
    run_for(8);
    EXPECT_FALSE(object("Canvas/CompletePanel").active_self());
}

TEST_F(Waves, TheKillTargetMetAfterTheDefuseCompletesTheMission) {
    start();
    run_for(0.7);
    auto alive = soldiers();
    // One soldier is spared, so that the target is met only once the bomb has been marked as
    // defused.
    for (std::size_t i = 0; i + 1 < alive.size(); ++i) kill(*alive[i]);
    object("Bomb").set_active(true);
    // The bomb gets a frame after being made active, before ref_BombStatus is followed to it.
    run_frames(1);
    Game_Controller::Instance().ref_BombStatus->is_Bomb_defuse = true;
    kill(*alive.back());
    run_for(7.1);
    EXPECT_TRUE(object("Canvas/CompletePanel").active_self());
}

TEST_F(Waves, AnEnemyTableOfOneRowNeverStartsASecondWave) {
    open_mission(3);
    // The table is cut down before Start, so the mission sets up and runs its first wave with a
    // single row.
    mission().ref_totalEnemiesMetas.resize(1);
    ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
    run_for(0.2);
    // With one row the threshold of N − 1 deaths is zero. The status update is called directly,
    // three times, and none of the calls may start a wave.
    for (int i = 0; i < 3; ++i) mission().UpdateGameStatus();
    run_for(0.5);
    EXPECT_EQ(mission().created_Obj, 1);
}

}  // namespace
}  // namespace lf::test
