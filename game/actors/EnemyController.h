// EnemyController: one enemy soldier. It turns its aim part toward the player, holds a hiding
// point and crouch-fires while the player is within 35 units, moves on to its next hiding point
// every 8 s, plays idle while the player is farther, and (as a rocket gunner) launches missiles
// down its body's line of sight. Its turret shoots by itself; its death comes from the damage
// handler's death report (EnemyDeathReport).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/codec.h"

namespace lf {
class Animator;
}

class EnemyController : public lf::Behaviour {
  public:
    enum class EnemyType : std::int32_t { Aggressive = 0, Idle = 1 };

    static constexpr float engage_distance = 35.0f;
    static constexpr float arrival_distance = 1.0f;
    static constexpr double aim_delay = 0.4;
    static constexpr float missile_ray_length = 100.0f;
    static constexpr double missile_rearm = 1.0;
    static constexpr double removal_delay = 3.0;
    static constexpr const char* rocket_gunner_name = "Police_Rocket_Gunner(Clone)";

    lf::Ref<lf::GameObject> ref_weaponlauncher;
    lf::Ref<lf::GameObject> Raycast_Object;
    bool isMissileTrigger = false;
    lf::Ref<lf::GameObject> enemyMesh;
    lf::Ref<lf::NavMeshAgent> agent;
    std::vector<lf::Ref<lf::GameObject>> agentDesitnationTarget;
    float destinationChangeRate = 8.0f;
    float currentTime = 0.0f;
    lf::Ref<lf::GameObject> gunAI;
    lf::Ref<lf::GameObject> ref_test;
    bool can_Lookat = false;
    bool isAlive = true;
    bool canAssign = true;
    std::int32_t indexP = 0;
    EnemyType ref_enemeyBehavior = EnemyType::Aggressive;

    void start() override;
    void update() override;

    // The next hiding point in cyclic order; null when there are none.
    lf::GameObject* getDestPT();
    void setDestinations();
    void LookatPlayer();
    void fireAtPlayer();
    // The death step: once; later calls do nothing.
    void canEnemyDie();
    lf::Routine NextMissileTrigger();

    template <class V>
    static void fields(V& v) {
        v("ref_weaponlauncher", &EnemyController::ref_weaponlauncher);
        v("Raycast_Object", &EnemyController::Raycast_Object);
        v("isMissileTrigger", &EnemyController::isMissileTrigger);
        v("enemyMesh", &EnemyController::enemyMesh);
        v("agent", &EnemyController::agent);
        v("agentDesitnationTarget", &EnemyController::agentDesitnationTarget);
        v("destinationChangeRate", &EnemyController::destinationChangeRate);
        v("currentTime", &EnemyController::currentTime);
        v("gunAI", &EnemyController::gunAI);
        v("ref_test", &EnemyController::ref_test);
        v("can_Lookat", &EnemyController::can_Lookat);
        v("isAlive", &EnemyController::isAlive);
        v("canAssign", &EnemyController::canAssign);
        v("indexP", &EnemyController::indexP);
        v("ref_enemeyBehavior", &EnemyController::ref_enemeyBehavior);
    }
    template <class V>
    static void operations(V& v) {
        v.op("setDestinations", &EnemyController::setDestinations);
        v.op("LookatPlayer", &EnemyController::LookatPlayer);
        v.op("fireAtPlayer", &EnemyController::fireAtPlayer);
        v.op("canEnemyDie", &EnemyController::canEnemyDie);
    }

  private:
    lf::Animator* animator() const;
    void hold();
    void move_on();
};

namespace lf {

// In a file: "Aggressive" or "Idle" (or their numbers, 0 and 1).
template <>
struct Codec<EnemyController::EnemyType> {
    static void load(EnemyController::EnemyType& out, const json& in, LoadContext& ctx,
                     const std::string& path);
    static json save(EnemyController::EnemyType v);
    static std::string inspect(EnemyController::EnemyType v) { return save(v).get<std::string>(); }
};

}  // namespace lf
