// EnemyController: one enemy soldier. It turns its aim part toward the player, holds a hiding
// point and crouch-fires while the player is within its engage distance (35 units), moves on to
// its next hiding point every 8 s, plays idle while the player is farther, and (as a rocket
// gunner) launches missiles down its body's line of sight. Its turret shoots by itself; its death
// comes from the damage handler's death report (Mission_Hooks).
//
// Tuning an enemy. A soldier kind is a template (assets/templates/Rifleman.json) or a variant of
// one ({"instance": "Rifleman", "overrides": [...]}, as the mission folders' templates are); each
// value below is a field of it, and its default is what a soldier does when the template is
// silent. Where the field sits: the soldier's root (EnemyController), its "Body" (DamageHandler),
// its gun "Aim/Gun" (AITurret, Shooter), its "Launcher" (MissileLauncher), and the bullet and
// missile templates the gun and launcher name.
// clang-format off
//   what                                       component         field                  default
//   holds a point and fires within (units)     EnemyController   engageDistance         35
//   counts as arrived with a path below        EnemyController   arrivalDistance        1
//   starts aiming after (s)                    EnemyController   aimDelay               0.4
//   moves to its next hiding point every (s)   EnemyController   destinationChangeRate  8
//   walks at, speeding up by                   EnemyController   moveSpeed              3.5
//                                                                moveAcceleration       8
//   moves, or only aims                        EnemyController   ref_enemeyBehavior     Aggressive
//   launches missiles (*)                      EnemyController   firesMissiles          false
//   sees the player for a missile within       EnemyController   missileRayLength       100
//   launches again after (s)                   EnemyController   missileRearmTime       1
//   its kill counts toward the target (*)      EnemyController   countsAsKill           true
//   its body goes after its death (s)          EnemyController   removalDelay           3
//   takes this much before it dies             DamageHandler     health, max_health     100
//   looks for the player within (units)        AITurret          player_distance        40
//   sees its targets within (units)            AITurret          view_range             30
//   looks or drops its target every (s)        AITurret          wake_interval          1
//   fires within this angle of ahead (deg)     AITurret          fire_angle             10
//   shots per second                           Shooter           fire_rate              10
//   throws shell casings (*)                   Shooter           eject_casings          true
//   a hit costs the health gauge               HitScanBullet     player_damage          3
//   a shot reaches (units)                     HitScanBullet     range                  100
//   missiles: seconds between, how many        MissileLauncher   fire_rate, ammunition  1, 10
//   a missile flies at (units/s)               Trigger_Missile   step                   0
//   a blast costs the gauge, per collider      ExplosiveDamage   player_damage          3
// clang-format on
// The health gauge takes min(cost, 25) / 100 of a hit (GameController::Damge_Player_Health).
// (*) The names keep their rules: a soldier named "Police_Rocket_Gunner(Clone)" launches
// missiles, a gun named "Police_Rocket_Gunner" throws no casings, and a kill under a root named
// "Idle_Terrorist_1.0" is not counted. Those templates say the same with the field, which is all
// a new kind needs.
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

    static constexpr const char* rocket_gunner_name = "Police_Rocket_Gunner(Clone)";
    static constexpr const char* idle_guard_name = "Idle_Terrorist_1.0";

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

    // Tuning (the table above).
    float engageDistance = 35.0f;
    float arrivalDistance = 1.0f;
    double aimDelay = 0.4;
    float moveSpeed = 3.5f;
    float moveAcceleration = 8.0f;
    bool firesMissiles = false;
    float missileRayLength = 100.0f;
    double missileRearmTime = 1.0;
    bool countsAsKill = true;
    double removalDelay = 3.0;

    void start() override;
    void update() override;

    // The next hiding point in cyclic order; null when there are none.
    lf::GameObject* getDestPT();
    void setDestinations();
    void LookatPlayer();
    void fireAtPlayer();
    // The death step: once; later calls do nothing.
    void canEnemyDie();
    // Whether this soldier launches missiles: by its name or its template's word.
    bool launches_missiles() const;
    // Whether its death counts toward the kill target: not under a guard's root or where its
    // template says so.
    bool counts_as_kill() const;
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
        v("engageDistance", &EnemyController::engageDistance);
        v("arrivalDistance", &EnemyController::arrivalDistance);
        v("aimDelay", &EnemyController::aimDelay);
        v("moveSpeed", &EnemyController::moveSpeed);
        v("moveAcceleration", &EnemyController::moveAcceleration);
        v("firesMissiles", &EnemyController::firesMissiles);
        v("missileRayLength", &EnemyController::missileRayLength);
        v("missileRearmTime", &EnemyController::missileRearmTime);
        v("countsAsKill", &EnemyController::countsAsKill);
        v("removalDelay", &EnemyController::removalDelay);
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
