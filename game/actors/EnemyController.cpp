#include "game/actors/EnemyController.h"

#include "engine/core/world.h"

void EnemyController::canEnemyDie() {
    if (!isAlive) return;
    isAlive = false;
    lf::world().destroy(game_object().root(), 3.0);
}
