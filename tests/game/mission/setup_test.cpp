// Mission set-up: the kill target and bomb time by level, the player and weapons at the level's
// markers, the health bonus from medikits across set-ups, and what set-up shows and saves.
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

// Each case opens a mission through the fixture and sets it going, with start() or, when something
// has to be changed or checked in between, with open_mission() and a click on Start. It then reads
// the controller's fields, the HUD, the player's rig and the saved preferences. The kill target
// and the health multiplier are static on GameController, so a figure can outlive one set-up and
// feed the next. Preferences have to be written before the set-up that reads them.
class MissionSetUp : public MissionTest {};

TEST_F(MissionSetUp, KillTargetAndBombTimeFollowTheLevel) {
    struct Case {
        int level;
        int target;
        float timer_at_setup;
        float timer_planted;
    };
    // Six rows in the enemy table, a base bomb time of 120 s.
    const Case cases[] = {
        {1, 6, 120, 120}, {2, 10, 100, 100}, {3, 12, 90, 90},   {5, 16, 70, 70},
        {7, 20, 50, 50},  {8, 22, 40, 50},   {13, 32, -10, 50}, {25, 56, -130, 50},
    };
    // From level 2 on, the rows fit a target of 6 + 2 × level and a time of 120 − 10 × level:
    // level 8 gives 22 and 40, level 13 gives 32 and −10. Level 1 stands apart, with 6 and the
    // full 120.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        start(c.level);
        EXPECT_EQ(GameController::enemiesShouldDie, c.target);
        EXPECT_EQ(mission().target_count, c.target);
        EXPECT_EQ(text("Canvas/HUD/EnemiesCountLabel"), "0 / " + std::to_string(c.target));
        EXPECT_EQ(bomb_timer(), c.timer_at_setup);
        // Set-up leaves the time as computed, even below zero; planting lifts anything under 50 to
        // 50. Hence two readings: level 8 goes from 40 to 50, while level 7 is already at 50 and
        // stays there.
        mission().Plant_Bomb();
        EXPECT_EQ(bomb_timer(), c.timer_planted);
    }
}

TEST_F(MissionSetUp, PlayerAndWeaponsGoToTheLevelsMarkers) {
    struct Case {
        int level;
        int player_marker;
        int weapon_marker;
    };
    // In the rows up to level 20 the player's marker has the level's own index and the weapons'
    // marker the one before it. Levels 21 and 25 use a single marker for both, at level − 11: 10
    // and 14.
    const Case cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 20, 19}, {21, 10, 10}, {25, 14, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open_mission(c.level);
        // A body of its own, so that where the player's root goes shows apart from the rig.
        GameObject& body = world.create_object("Body");
        // The swap has to fall between opening the scene and the click, because the click runs the
        // set-up that places the player.
        mission().player = body;
        ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
        const auto marker = [&](int i) {
            return mission().playerPosition[static_cast<std::size_t>(i)]->transform().position();
        };
        EXPECT_EQ(body.transform().position(), marker(c.player_marker));
        EXPECT_EQ(object("PlayerController").transform().position(),
                  marker(c.weapon_marker) + glm::vec3(0, 1, 0));
        // Made at the weapons' marker and put straight into the player's hands.
        const auto pistols = named("Pistol(Clone)");
        ASSERT_EQ(pistols.size(), 1u);
        const auto* hands = object("PlayerController").get_component<shooter::PlayerWeapons>();
        ASSERT_NE(hands->current(), nullptr);
        // Addresses are compared, so the weapon in hand must be the very object found in the scene
        // and not a second pistol.
        EXPECT_EQ(&hands->current()->game_object(), pistols[0]);
    }
}

TEST_F(MissionSetUp, OnlyUnlockedWeaponsAreCreatedBesideThePistol) {
    prefs().set_int(Saved_Keys::unlockedM16, 1);
    // A value of 2 unlocks just as 1 does. The saved 0 keeps a weapon locked, and so does a key
    // this test never writes.
    prefs().set_int(Saved_Keys::unlockSilencer, 2);
    prefs().set_int(Saved_Keys::unlockedRapture, 0);
    start();
    for (const char* weapon : {"Pistol(Clone)", "M16(Clone)", "Silencer(Clone)"})
        EXPECT_EQ(named(weapon).size(), 1u) << weapon;
    for (const char* weapon :
         {"Rapture(Clone)", "ShotGun(Clone)", "Grenade(Clone)", "A400(Clone)", "MP44(Clone)"})
        EXPECT_TRUE(named(weapon).empty()) << weapon;
    // In hand at once, in the order made: 1, 2 and 3 pick them.
    EXPECT_EQ(object("PlayerController").get_component<shooter::PlayerWeapons>()->weapons().size(),
              3u);
}

TEST_F(MissionSetUp, EachSetUpAddsFiveMaximumHealthPerMedikitToWhatTheLastOneLeft) {
    prefs().set_int(Saved_Keys::First_Time, 1);
    prefs().set_int(Saved_Keys::Madikit, 2);
    const auto max_health = [&] {
        return object("PlayerController").get_component<shooter::DamageHandler>()->max_health;
    };
    start();
    EXPECT_EQ(max_health(), 30.0f);
    // The second set-up starts from the multiplier the first one left, not from the base of 20: 20
    // + 2 × 5 = 30, then 30 + 2 × 5 = 40.
    start();
    EXPECT_EQ(max_health(), 40.0f);
    EXPECT_EQ(GameController::heathMultiplier, 40);
}

TEST_F(MissionSetUp, WithoutAWalletTheHealthBonusIsLeftAlone) {
    prefs().set_int(Saved_Keys::Madikit, 4);
    open_mission();
    world.destroy(object("Store_Inventroy"));
    // The frame lets the destruction take effect, so that the wallet is gone when set-up looks for
    // it.
    run_frames(1);
    ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
    // Four medikits would have made this 20 + 4 × 5 = 40, so the bare 20 shows that no bonus was
    // added.
    EXPECT_EQ(GameController::heathMultiplier, 20);
}

TEST_F(MissionSetUp, ShowsTheHudHidesTheStartingPanelAndSavesTheRunAsNotComplete) {
    // Saved as 1 beforehand, so that the 0 read at the end can only come from set-up writing it.
    prefs().set_int(Saved_Keys::missionComplete, 1);
    prefs().set_int(Saved_Keys::First_Time, 1);
    prefs().set_int(Saved_Keys::Madikit, 3);
    open_mission();
    EXPECT_FALSE(object("Canvas/HUD").active_self());
    EXPECT_TRUE(soldiers().empty());
    run_for(2);
    EXPECT_TRUE(soldiers().empty()) << "nothing spawns before the start";
    ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
    EXPECT_TRUE(object("Canvas/HUD").active_self());
    EXPECT_FALSE(object("Canvas/StartingPanel").active_self());
    EXPECT_EQ(text("Canvas/HUD/MedikitCount"), "3");
    EXPECT_TRUE(GameController::isFromGamePlay);
    run_frames(1);
    EXPECT_EQ(prefs().get_int(Saved_Keys::missionComplete, -1), 0);
}

TEST_F(MissionSetUp, TheLegacyHealthTierPicksOneIndicator) {
    const char* tiers[] = {"Canvas/HUD/HealthTier1", "Canvas/HUD/HealthTier2",
                           "Canvas/HUD/HealthTier3"};
    for (int tier = 0; tier <= 4; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        prefs().set_int(Saved_Keys::health, tier);
        start();
        // Tiers 1 to 3 light the indicator of the same number; 0 and 4 lie outside the range and
        // leave all three dark.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(object(tiers[i]).active_self(), tier == i + 1);
    }
}

TEST_F(MissionSetUp, LeavingTheSceneSavesAHighScoreOfZeroOnlyWhenNoneIsSaved) {
    open_mission();
    world.load_scene("Main_MenuS");
    run_frames(2);
    // The fallback of −1 tells a saved zero from a key that was never written.
    EXPECT_EQ(prefs().get_int(Saved_Keys::HighScore, -1), 0);

    prefs().set_int(Saved_Keys::HighScore, 300);
    open_mission();
    world.load_scene("Main_MenuS");
    run_frames(2);
    EXPECT_EQ(prefs().get_int(Saved_Keys::HighScore, -1), 300);
}

TEST_F(MissionSetUp, HidingPointsAreTheRootsActiveSubtreeRootFirst) {
    open_mission();
    const GameController::EnemyMeta& row = mission().ref_totalEnemiesMetas[1];
    GameObject& hiding = object("EnemyTable/Row1/Hiding");
    // The root is a hiding point itself, hence one more than its children. The list is already
    // filled here, before Start is clicked.
    ASSERT_EQ(row.ref_HidingPOS.size(), 1 + hiding.children().size());
    EXPECT_EQ(row.ref_HidingPOS[0].get(), &hiding);
    EXPECT_EQ(row.ref_HidingPOS[1].get(), hiding.children()[0].get());

    hiding.children()[0]->set_active(false);
    mission().setEnemiesPos();
    // children() still counts the inactive child, so its size now equals the root plus the
    // remaining active ones. With three children the list would shrink from 4 to 3, which also
    // shows that a second call rebuilds the list and does not append to it.
    EXPECT_EQ(mission().ref_totalEnemiesMetas[1].ref_HidingPOS.size(), hiding.children().size());
}

}  // namespace
}  // namespace lf::test
