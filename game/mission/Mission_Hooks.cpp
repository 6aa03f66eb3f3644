#include "game/mission/Mission_Hooks.h"

#include "engine/physics/collider.h"
#include "game/actors/EnemyController.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"
#include "game/mission/Mission_Calls.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "kits/weapons/weapons_hooks.h"

namespace Mission_Hooks {

namespace {

// Enemy bullets and each player collider caught in a blast cost what their template says (3
// unless it says otherwise).
void Hurt_Player(float damage) {
    if (GameController* mission = Game_Controller::Instance().ref_gameController.get())
        mission->Damge_Player_Health(damage);
}

}  // namespace

void Install() {
    lf::shooter::hooks().death_report = Enemy_Died;
    lf::shooter::hooks().player_hit = [](lf::GameObject&, float damage) { Hurt_Player(damage); };
    lf::weapons::hooks().player_collider_hit = [](lf::Collider&, float damage) {
        Hurt_Player(damage);
    };
}

void Enemy_Died(lf::shooter::DamageHandler& handler) {
    lf::GameObject& dying = handler.game_object();
    if (dying.name() == "GrenadeLive(Clone)") return;
    if (auto* box = dying.get_component<lf::BoxCollider>()) box->set_enabled(false);
    GameController::addScore = true;

    lf::GameObject* soldier_object = handler.enemy_soldier.get();
    EnemyController* soldier =
        soldier_object ? soldier_object->get_component_in_children<EnemyController>() : nullptr;
    // A guard's death, by its root's name or its template's word, is not counted.
    if (dying.root().name() == EnemyController::idle_guard_name ||
        (soldier && !soldier->counts_as_kill())) {
        if (soldier) soldier->canEnemyDie();
        Mission_Calls::Sound("playDeathVoice");
        return;
    }
    if (!soldier) return;
    soldier->canEnemyDie();
    if (GameController* mission = Game_Controller::Instance().ref_gameController.get())
        mission->UpdateGameStatus();
    Mission_Calls::Sound("playDeathVoice");
}

}  // namespace Mission_Hooks
