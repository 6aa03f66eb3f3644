// EnemyController: the enemy soldier's behaviour. The mission hands each new soldier its row's
// hiding points and tells it to die from the damage handler's death report.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class EnemyController : public lf::Behaviour {
  public:
    std::vector<lf::Ref<lf::GameObject>> agentDesitnationTarget;
    bool isAlive = true;

    void canEnemyDie();

    template <class V>
    static void fields(V& v) {
        v("agentDesitnationTarget", &EnemyController::agentDesitnationTarget);
        v("isAlive", &EnemyController::isAlive);
    }
    template <class V>
    static void operations(V& v) {
        v.op("canEnemyDie", &EnemyController::canEnemyDie);
    }
};
