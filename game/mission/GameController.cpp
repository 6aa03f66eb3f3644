/*
 * Runs a mission from set-up to its completion check. On creation the controller collects the
 * hiding places and publishes itself through Game_Controller; SetGameSettings then resets the
 * counts, starts the first wave, places the player and schedules the bomb. Waves run as routines
 * that share created_Obj and enemy_metaIndex, so a later wave goes on where the earlier one
 * stopped. Reported deaths come in through UpdateGameStatus, which starts further waves, refreshes
 * the label and tests for completion.
 */
#include "game/mission/GameController.h"
#include "game/core/Set_Shown.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/actors/EnemyController.h"
#include "game/actors/LookAtPlayer.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/Mission_Calls.h"
#include "game/mission/Mission_Hooks.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"

int GameController::enemyDeathCounter = 0;
int GameController::enemiesShouldDie = 0;
bool GameController::addScore = false;
bool GameController::isFromGamePlay = false;
int GameController::heathMultiplier = 20;

// These statics outlive any one controller, so a new instance does not restore them. The values
// repeat the initialisers above, and the two sets must change together.
void GameController::reset_class_fields() {
    enemyDeathCounter = 0;
    enemiesShouldDie = 0;
    addScore = false;
    isFromGamePlay = false;
    heathMultiplier = 20;
}

namespace {

// Walks depth first, parent before children. An inactive object ends its branch, so an inactive
// root adds nothing.
void collect_active(lf::GameObject& object, std::vector<lf::Ref<lf::GameObject>>& out) {
    if (!object.active_in_hierarchy()) return;
    out.emplace_back(object);
    for (const auto& child : object.children()) collect_active(*child, out);
}

}  // namespace

void GameController::awake() {
    setEnemiesPos();
    Game_Controller::Instance().ref_gameController = *this;
    Mission_Hooks::Install();
}

void GameController::on_destroy() {
    // Writes the zero only when the key is absent, so a stored high score survives.
    if (!lf::world().prefs().has_key(Saved_Keys::HighScore))
        lf::world().prefs().set_int(Saved_Keys::HighScore, 0);
}

void GameController::setEnemiesPos() {
    for (EnemyMeta& row : ref_totalEnemiesMetas) {
        // Clearing first lets this operation run again without doubling the entries, and leaves
        // the list empty when the row has no root.
        row.ref_HidingPOS.clear();
        if (lf::GameObject* root = row.ref_HidingRoot.get())
            collect_active(*root, row.ref_HidingPOS);
    }
}

void GameController::SetGameSettings() {
    Game_Controller& game = Game_Controller::Instance();
    const int L = game.selected_Level;
    const int N = static_cast<int>(ref_totalEnemiesMetas.size());

    Set_Shown(ref_StartingPanel, false);
    for (const auto& hud : ref_canvasOBJ) Set_Shown(hud, true);

    // This has to come before the rig's maximum health is set from the same field. Starting from
    // 20, a Get_Madikit result of 2 gives 30.
    if (Store_Inventroy* wallet = game.ref_Store_Inventory.get())
        heathMultiplier += 5 * wallet->Get_Madikit();

    if (lf::GameObject* rig = lf::world().find("PlayerController")) {
        if (auto* health = rig->get_component<lf::shooter::DamageHandler>())
            health->set_max_health(static_cast<float>(heathMultiplier));
    }
    lf::world().prefs().set_int(Saved_Keys::missionComplete, 0);

    enemyDeathCounter = 0;
    waveIndexCounter = 0;
    addScore = false;
    // With 10 table rows, level 1 asks for 10 kills and level 3 for 10 + 2 * 3 = 16.
    enemiesShouldDie = L == 1 ? N : N + 2 * L;
    // From the default of 120, level 1 keeps all of it and level 3 gets 120 - 30 = 90.
    ref_bombTimer =
        static_cast<float>(L == 1 ? ref_bomb_DefaultValue : ref_bomb_DefaultValue - 10 * L);
    // The wave routine stops creating at this number, so it must be set before the first wave
    // starts.
    target_count = enemiesShouldDie;
    spawnEnemiesMeta(N);
    Mission_Calls::Music("changeBGClipforGamePlay");
    isFromGamePlay = true;

    // Levels up to 20 use their own number as index; level 21 goes back to marker 10. An index
    // outside the list leaves the player where it is.
    const int marker = L <= 20 ? L : L - 11;
    if (marker >= 0 && static_cast<std::size_t>(marker) < playerPosition.size()) {
        lf::GameObject* place = playerPosition[static_cast<std::size_t>(marker)].get();
        lf::GameObject* body = player.get();
        if (place && body) body->transform().set_position(place->transform().position());
    }
    // Here level 1 maps to marker 0 and level 20 to marker 19, one below the index used above,
    // while level 21 gives 10 in both.
    generateWeapons(L <= 20 ? L - 1 : L - 11);
    updateEnemiesCount();

    // Tiers other than 1 to 3 leave the indicators as the scene has them.
    if (const int tier = lf::world().prefs().get_int(Saved_Keys::health, 0);
        tier >= 1 && tier <= 3) {
        Set_Shown(h1, tier == 1);
        Set_Shown(h2, tier == 2);
        Set_Shown(h3, tier == 3);
    }
    update_Medikit();
    Mission_Calls::Sound("playVoiceOvers");
    invoke(&GameController::Plant_Bomb, lf::world().random().range_int(8, 12));
}

void GameController::generateWeapons(int instantiateAtThisLocation) {
    // The sign is tested before the cast, because a negative int would become a huge size_t.
    if (instantiateAtThisLocation < 0 ||
        static_cast<std::size_t>(instantiateAtThisLocation) >= playerPosition.size()) {
        lf::error_log("GameController: no position marker " +
                      std::to_string(instantiateAtThisLocation));
        return;
    }
    lf::GameObject* marker =
        playerPosition[static_cast<std::size_t>(instantiateAtThisLocation)].get();
    if (!marker) return;
    const glm::vec3 P = marker->transform().position();
    const glm::quat R = marker->transform().rotation();
    if (lf::GameObject* body = ref_playerController.get()) {
        body->transform().set_position(P + glm::vec3(0.0f, 1.0f, 0.0f));
        // The player starts looking the way the marker faces: the way to go.
        const glm::vec3 ahead = R * glm::vec3(0.0f, 0.0f, 1.0f);
        // The arguments are x then z, so the angle is measured from +z: a marker facing +z gives 0
        // degrees and one facing +x gives 90.
        if (auto* look = body->get_component<lf::shooter::TouchLook>())
            look->face(glm::degrees(std::atan2(ahead.x, ahead.z)));
    }

    lf::GameObject* rig = ref_playerController.get();
    auto* hands = rig ? rig->get_component<lf::shooter::PlayerWeapons>() : nullptr;
    for (std::size_t i = 0; i < weapons.size() && i < 8; ++i) {
        if (weapons[i].empty()) continue;
        // Entry 0 needs no flag; entry i needs flag i - 1 above zero, so entry 3 checks flag 2.
        // The limit of 8 entries keeps the flag index at 6 or less.
        if (i > 0 && lf::world().prefs().get_int(Saved_Keys::Legacy_Weapon_Flags[i - 1], 0) <= 0)
            continue;
        lf::GameObject* made = lf::world().instantiate(weapons[i].name, P, R);
        // In hand from the start: nothing depends on the player touching the marker.
        auto* weapon = made ? made->get_component<lf::shooter::Weapon>() : nullptr;
        if (weapon && hands) hands->pick_up(*weapon);
    }
}

void GameController::spawnEnemiesMeta(int totalenemies) {
    start_routine(wave(totalenemies));
}

lf::Routine GameController::wave(int totalenemies) {
    for (int i = 0; i < totalenemies; ++i) {
        co_await lf::wait(0.1);
        // Tested on each turn, since the total spans all waves. With 5 rows on level 2 the target
        // is 9: the first wave takes 5 turns, the second 4, and its last turn is skipped.
        if (created_Obj >= target_count || ref_totalEnemiesMetas.empty()) continue;
        const int r = lf::world().random().range_int(0, 10);
        // Rolls of 8 and above pick template 1, lower ones template 0.
        const std::size_t kind = r >= 8 ? 1 : 0;
        if (enemy_metaIndex < 0 ||
            static_cast<std::size_t>(enemy_metaIndex) >= ref_totalEnemiesMetas.size())
            enemy_metaIndex = 0;
        // The row is fetched after the wait and used before the next one, so the reference is not
        // held while the routine is suspended.
        const EnemyMeta& row = ref_totalEnemiesMetas[static_cast<std::size_t>(enemy_metaIndex)];
        lf::GameObject* start = row.ref_startingPOS.get();
        if (kind < enemiesList.size() && !enemiesList[kind].empty() && start) {
            lf::GameObject* enemy =
                lf::world().instantiate(enemiesList[kind].name, start->transform().position(),
                                        start->transform().rotation());
            if (enemy) {
                if (auto* soldier = enemy->get_component_in_children<EnemyController>())
                    soldier->agentDesitnationTarget = row.ref_HidingPOS;
            }
        }
        // The turn counts even if no enemy was made, so created_Obj is a count of turns used, not
        // of enemies alive.
        ++created_Obj;
        if (++enemy_metaIndex >= static_cast<int>(ref_totalEnemiesMetas.size()))
            enemy_metaIndex = 0;
    }
}

void GameController::UpdateGameStatus() {
    const int N = static_cast<int>(ref_totalEnemiesMetas.size());
    ++enemyDeathCounter;
    // The next wave starts one death before a full table's worth: with 5 rows, at the fourth
    // death, after which the count begins again.
    if (++waveIndexCounter == N - 1) {
        waveIndexCounter = 0;
        spawnEnemiesMeta(N);
    }
    updateEnemiesCount();
    Game_Controller& game = Game_Controller::Instance();
    // Kills alone do not finish the mission: the bomb must already be defused when this death is
    // reported. Using >= lets deaths beyond the target still pass.
    if (enemyDeathCounter >= enemiesShouldDie) {
        LookAtPlayer* bomb = game.ref_BombStatus.get();
        GamePlayCanvasPanel* canvas = game.ref_GamePlayCanvas.get();
        if (bomb && bomb->is_Bomb_defuse && canvas) canvas->GameCompleted();
    }
    addScoreMethod();
}

void GameController::updateEnemiesCount() {
    lf::GameObject* label = lf::world().find("EnemiesCountLabel");
    if (!label) return;
    if (auto* text = label->get_component<lf::widgets::Label>())
        text->text = std::to_string(enemyDeathCounter) + " / " + std::to_string(enemiesShouldDie);
}

void GameController::addScoreMethod() {
    // addScore is a one-shot request: it must be set before the call, and it is cleared below so
    // that one request pays 20 points once.
    if (!addScore) return;
    if (!scorePopUp.empty()) lf::world().instantiate(scorePopUp.name);
    score += 20;
    if (lf::widgets::Label* label = scoreLabel.get()) label->text = std::to_string(score);
    addScore = false;
}
