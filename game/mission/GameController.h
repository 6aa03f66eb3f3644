// GameController: the controller of one mission run. Set-up, enemy waves, kill count and score
// live in GameController.cpp; the bomb timer, the player's health and the older HUD operations
// in the files named after them. Its class-wide fields keep their values for the whole process.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"
#include "kits/widgets/display.h"

// Holds the scene references, the run's state and the class-wide counters. The fields and
// operations templates list by name what a visitor can reach, so a new member or operation stays
// out of its reach until it is added there. SetGameSettings has to run before deaths are reported,
// because it sets the targets they are compared with.
class GameController : public lf::Behaviour {
  public:
    // One row of the level's enemy table.
    struct EnemyMeta {
        // Gives a spawned enemy its position and rotation; when null, the row's turn passes
        // without a spawn.
        lf::Ref<lf::GameObject> ref_startingPOS;
        // Only the source for the list below: changing it later has no effect on that list until
        // setEnemiesPos runs again.
        lf::Ref<lf::GameObject> ref_HidingRoot;
        // Filled when the controller is created: the hiding root's active subtree, root first.
        std::vector<lf::Ref<lf::GameObject>> ref_HidingPOS;

        template <class V>
        static void fields(V& v) {
            v("ref_startingPOS", &EnemyMeta::ref_startingPOS);
            v("ref_HidingRoot", &EnemyMeta::ref_HidingRoot);
            v("ref_HidingPOS", &EnemyMeta::ref_HidingPOS);
        }
    };

    // Mission set-up and waves.
    std::vector<EnemyMeta> ref_totalEnemiesMetas;
    // Wave code uses entries 0 and 1 only; a missing or empty entry means that roll creates
    // nothing.
    std::vector<lf::TemplateRef> enemiesList;
    // SetGameSettings moves this object to a marker, separately from ref_playerController, which
    // generateWeapons moves.
    lf::Ref<lf::GameObject> player;
    // Must carry the TouchLook and PlayerWeapons components itself, as they are looked up on this
    // object; without them the facing or the pick-up is skipped.
    lf::Ref<lf::GameObject> ref_playerController;
    // The order matters, because the level number is turned into an index. Spawned weapons use
    // these markers too.
    std::vector<lf::Ref<lf::GameObject>> playerPosition;
    // The position decides which saved flag unlocks an entry, so reordering the list changes what
    // the player receives. Entries past the eighth are ignored.
    std::vector<lf::TemplateRef> weapons;
    // This and the next two are shown one at a time for saved tiers 1, 2 and 3.
    lf::Ref<lf::GameObject> h1;
    lf::Ref<lf::GameObject> h2;
    lf::Ref<lf::GameObject> h3;
    lf::Ref<lf::widgets::Label> scoreLabel;
    // Instantiated once for each score award; an empty reference skips the pop-up but the points
    // still count.
    lf::TemplateRef scorePopUp;
    lf::Ref<lf::GameObject> ref_StartingPanel;
    // Shown by SetGameSettings as it hides the starting panel.
    std::vector<lf::Ref<lf::GameObject>> ref_canvasOBJ;
    // The countdown before the level's deduction: level 1 takes it whole, while level 2 takes 120
    // - 20 = 100.
    int ref_bomb_DefaultValue = 120;
    // Deaths since the last wave was started, not the number of waves.
    int waveIndexCounter = 0;
    // Spawn turns used so far over all waves; it never passes target_count through the wave
    // routine.
    int created_Obj = 0;
    // Copied from enemiesShouldDie at set-up, so a later change to that static does not move the
    // spawn limit.
    int target_count = 0;
    // The next table row to spawn from. It wraps at the table's end, and the routine resets it to
    // 0 if it is out of range.
    int enemy_metaIndex = 0;

    // Bomb.
    lf::Ref<lf::GameObject> ref_BombObj;
    lf::Ref<lf::GameObject> ref_BombUI;
    lf::Ref<lf::Text> ref_bombTimerText;
    lf::Ref<lf::GameObject> ref_explosionBomb;
    float bombBlastRadius = 8.0f;  // how far the blast's fire and smoke reach when it goes off

    // Player health.
    lf::Ref<lf::Image> player_Health;
    lf::Ref<lf::Text> Medikit_Cont;
    float playerHealthBarWidth = 100.0f;

    // GameCompletePanel reads this for its reward at 20 gold a kill, so 15 deaths pay 300. It must
    // keep its value until that panel has been shown.
    static int enemyDeathCounter;
    static int enemiesShouldDie;
    static bool addScore;
    static bool isFromGamePlay;
    // Becomes the rig's maximum health at set-up, so a change made afterwards does not reach the
    // rig by itself.
    static int heathMultiplier;

    void awake() override;
    void update() override;
    void on_destroy() override;

    void SetGameSettings();
    // Call once per enemy death: each call raises both death counts, so a repeated report would
    // bring the next wave and the mission's end forward.
    void UpdateGameStatus();
    void updateEnemiesCount();
    void addScoreMethod();
    // Returns without waiting for the whole wave; the enemies appear 0.1 s apart.
    void spawnEnemiesMeta(int totalenemies);
    void generateWeapons(int instantiateAtThisLocation);
    void setEnemiesPos();

    void Plant_Bomb();
    void activate_Bomb();
    void BombBlast();

    void Damge_Player_Health(float damge_value);
    void Consume_MediKit();
    void update_Medikit();
    void updatePlayerHealthBar();
    void waitforPlayertoDie();

    void pauseMethod();
    void resumeMethod();
    void resumeMethodVREL();
    void restartMethod();
    void mainMenuMethod();

    template <class V>
    static void fields(V& v) {
        v("ref_totalEnemiesMetas", &GameController::ref_totalEnemiesMetas);
        v("enemiesList", &GameController::enemiesList);
        v("player", &GameController::player);
        v("ref_playerController", &GameController::ref_playerController);
        v("playerPosition", &GameController::playerPosition);
        v("weapons", &GameController::weapons);
        v("h1", &GameController::h1);
        v("h2", &GameController::h2);
        v("h3", &GameController::h3);
        v("scoreLabel", &GameController::scoreLabel);
        v("scorePopUp", &GameController::scorePopUp);
        v("ref_StartingPanel", &GameController::ref_StartingPanel);
        v("ref_canvasOBJ", &GameController::ref_canvasOBJ);
        v("ref_bomb_DefaultValue", &GameController::ref_bomb_DefaultValue);
        v("waveIndexCounter", &GameController::waveIndexCounter);
        v("created_Obj", &GameController::created_Obj);
        v("target_count", &GameController::target_count);
        v("enemy_metaIndex", &GameController::enemy_metaIndex);
        v("score", &GameController::score);
        v("ref_BombObj", &GameController::ref_BombObj);
        v("ref_BombUI", &GameController::ref_BombUI);
        v("ref_bombTimerText", &GameController::ref_bombTimerText);
        v("ref_explosionBomb", &GameController::ref_explosionBomb);
        v("bombBlastRadius", &GameController::bombBlastRadius);
        v("ref_bombTimer", &GameController::ref_bombTimer);
        v("isBombAcive", &GameController::isBombAcive);
        v("player_Health", &GameController::player_Health);
        v("Medikit_Cont", &GameController::Medikit_Cont);
        v("playerHealthBarWidth", &GameController::playerHealthBarWidth);
        // From here on the entries are static members, so these are plain pointers, not pointers
        // to members, and the visitor must accept both kinds.
        v("enemyDeathCounter", &GameController::enemyDeathCounter);
        v("enemiesShouldDie", &GameController::enemiesShouldDie);
        v("addScore", &GameController::addScore);
        v("isFromGamePlay", &GameController::isFromGamePlay);
        v("heathMultiplier", &GameController::heathMultiplier);
    }
    template <class V>
    static void operations(V& v) {
        v.op("SetGameSettings", &GameController::SetGameSettings);
        v.op("UpdateGameStatus", &GameController::UpdateGameStatus);
        v.op("updateEnemiesCount", &GameController::updateEnemiesCount);
        v.op("addScoreMethod", &GameController::addScoreMethod);
        v.op("spawnEnemiesMeta", &GameController::spawnEnemiesMeta);
        v.op("generateWeapons", &GameController::generateWeapons);
        v.op("setEnemiesPos", &GameController::setEnemiesPos);
        v.op("Plant_Bomb", &GameController::Plant_Bomb);
        v.op("activate_Bomb", &GameController::activate_Bomb);
        v.op("BombBlast", &GameController::BombBlast);
        v.op("Damge_Player_Health", &GameController::Damge_Player_Health);
        v.op("Consume_MediKit", &GameController::Consume_MediKit);
        v.op("update_Medikit", &GameController::update_Medikit);
        v.op("updatePlayerHealthBar", &GameController::updatePlayerHealthBar);
        v.op("waitforPlayertoDie", &GameController::waitforPlayertoDie);
        v.op("pauseMethod", &GameController::pauseMethod);
        v.op("resumeMethod", &GameController::resumeMethod);
        v.op("resumeMethodVREL", &GameController::resumeMethodVREL);
        v.op("restartMethod", &GameController::restartMethod);
        v.op("mainMenuMethod", &GameController::mainMenuMethod);
    }
    static void reset_class_fields();

    // The run's score so far, which the run's ending saves.
    int run_score() const { return score; }
    // Whether the planted bomb counts down, and the seconds it has left.
    bool bomb_counting() const { return isBombAcive; }
    // BombBeep reads this for its rhythm and stays silent at zero or below.
    float bomb_time_left() const { return ref_bombTimer; }

  private:
    // A coroutine that uses this object's members after each wait; its argument is taken by value,
    // so it stays valid across those waits.
    lf::Routine wave(int totalenemies);
    lf::Routine leave_after_death();
    // The bomb step of every frame.
    void bomb_step();

    // Grows by 20 with each flagged addScoreMethod call and is separate from the static kill
    // count.
    int score = 0;
    float ref_bombTimer = 0.0f;
    bool isBombAcive = false;
};
