/*
 * Runs an enemy that walks between points, stops at each, engages a near player and finally dies.
 * update drives it: far from its point the enemy moves on; on arrival it holds, and with the
 * player in range it fires and, after a set time, picks the next point. The hold and move_on
 * methods are a pair that rewrite the agent's speed and acceleration. Three flags gate the rest:
 * isAlive ends all updating, canAssign lets one new destination through, and isMissileTrigger
 * spaces out the missiles.
 */
#include "game/actors/EnemyController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ActorMath.h"
#include "game/actors/ScenePlayer.h"
#include "kits/weapons/missile_launcher.h"

namespace {

// Holding a point means standing: nothing to tune.
constexpr float hold_speed = 0.0f;
constexpr float hold_acceleration = 200.0f;

}  // namespace

// The clock for changing points starts here, and aiming begins only once aimDelay has passed.
void EnemyController::start() {
    isMissileTrigger = true;
    currentTime = static_cast<float>(world().time());
    agent = game_object().get_component<lf::NavMeshAgent>();
    invoke(&EnemyController::LookatPlayer, aimDelay);
}

lf::Animator* EnemyController::animator() const {
    lf::GameObject* mesh = enemyMesh.get();
    return mesh ? mesh->get_component<lf::Animator>() : nullptr;
}

// Overwrites the agent's speed with zero, so the enemy cannot walk again until move_on restores
// it.
void EnemyController::hold() {
    if (lf::NavMeshAgent* a = agent.get()) {
        a->acceleration = hold_acceleration;
        a->speed = hold_speed;
        a->stop();
    }
}

void EnemyController::move_on() {
    if (lf::NavMeshAgent* a = agent.get()) {
        a->acceleration = moveAcceleration;
        a->speed = moveSpeed;
        a->stop();
        a->resume();
    }
}

void EnemyController::update() {
    // A dead enemy stays in the scene until its removal delay ends, so updates still arrive.
    if (!isAlive) return;
    lf::GameObject* player = scene_player();
    if (can_Lookat && player) {
        if (lf::GameObject* aim = ref_test.get()) {
            // The current rotation is the fallback, so the aim keeps still when both positions
            // coincide.
            aim->transform().set_rotation(
                look_rotation(player->transform().position() - aim->transform().position(),
                              aim->transform().rotation()));
        }
    }
    if (ref_enemeyBehavior != EnemyType::Aggressive) return;

    lf::NavMeshAgent* walker = agent.get();
    // No agent reads as distance 0, so with a positive arrivalDistance such an enemy counts as
    // arrived and can still fight.
    const float remaining = walker ? walker->remaining_distance() : 0.0f;
    lf::Animator* anim = animator();
    if (remaining < arrivalDistance) {
        // Must come before setDestinations below, whose move_on undoes this hold in the same frame
        // when a new point is due.
        hold();
        // Without a player in the scene there is no one to engage.
        const bool engaged = player && glm::distance(player->transform().position(),
                                                     transform().position()) < engageDistance;
        if (engaged) {
            if (anim) anim->set_trigger("canCrouchFire");
            fireAtPlayer();
            const float now = static_cast<float>(world().time());
            // With a rate of 5 and the last change at 12 s, the next comes on the first engaged
            // frame after 17 s.
            if (now > currentTime + destinationChangeRate) {
                currentTime = now;
                canAssign = true;
                setDestinations();
                if (anim) anim->set_trigger("canFire");
            }
        } else if (anim) {
            anim->set_trigger("canIdle");
        }
    } else {
        move_on();
        if (anim &&
            (anim->is_state("Crouch with auto fire") || anim->is_state("Run with carbine aimed"))) {
            anim->set_trigger("canFire");
        }
    }
}

// Steps the index before reading it and wraps at the end: with 3 points, 2 becomes 3 and then 0.
// The chosen entry may itself be an empty reference, so callers check for null.
lf::GameObject* EnemyController::getDestPT() {
    if (agentDesitnationTarget.empty()) return nullptr;
    indexP = indexP + 1;
    if (indexP >= static_cast<std::int32_t>(agentDesitnationTarget.size()) || indexP < 0)
        indexP = 0;
    return agentDesitnationTarget[static_cast<std::size_t>(indexP)].get();
}

void EnemyController::setDestinations() {
    if (!canAssign) return;
    move_on();
    lf::GameObject* point = getDestPT();
    // Without a point the agent keeps its old destination, yet the permission is still used up.
    if (lf::NavMeshAgent* a = agent.get(); a && point) {
        a->set_destination(point->transform().position());
    }
    canAssign = false;
}

void EnemyController::LookatPlayer() {
    can_Lookat = true;
}

void EnemyController::fireAtPlayer() {
    if (!launches_missiles()) return;
    lf::GameObject* origin = Raycast_Object.get();
    if (!origin) return;
    // The ray starts at Raycast_Object but follows the enemy's own forward, not the rotation of
    // the aim object.
    const auto hit = world().service<lf::Physics>().raycast(
        origin->transform().position(), transform().forward(), missileRayLength);
    // Fires only when the ray hits an object named exactly "Trigger".
    if (!hit || hit->collider->game_object().name() != "Trigger" || !isMissileTrigger) return;
    if (lf::GameObject* holder = ref_weaponlauncher.get()) {
        if (auto* launcher = holder->get_component<lf::weapons::MissileLauncher>())
            launcher->Shoot();
    }
    start_routine(NextMissileTrigger());
    // This runs on every engaged frame, so the flag holds further shots back until the routine's
    // wait ends. It is cleared even when no launcher was found.
    isMissileTrigger = false;
}

lf::Routine EnemyController::NextMissileTrigger() {
    co_await lf::wait(missileRearmTime);
    isMissileTrigger = true;
}

// Kills the enemy, despite the name; a second call does nothing. The agent is stopped before it is
// disabled, and the whole root object goes after removalDelay, not just this one.
void EnemyController::canEnemyDie() {
    if (!isAlive) return;
    if (auto* body = game_object().get_component<lf::Rigidbody>()) world().destroy(*body);
    if (lf::NavMeshAgent* a = agent.get()) {
        hold();
        a->set_enabled(false);
    }
    if (lf::Animator* anim = animator()) anim->set_bool("canDie", true);
    if (lf::GameObject* gun = gunAI.get()) {
        gun->set_active(false);
        world().destroy(*gun);
    }
    isAlive = false;
    world().destroy(game_object().root(), removalDelay);
}

bool EnemyController::launches_missiles() const {
    return firesMissiles || game_object().name() == rocket_gunner_name;
}

// Compares the root's name, whereas launches_missiles compares the name of the object itself.
bool EnemyController::counts_as_kill() const {
    return countsAsKill && game_object().root().name() != idle_guard_name;
}

namespace lf {

// Takes the name or its number, 0 or 1. Anything else is reported at `path` and leaves `out` as it
// was.
void Codec<EnemyController::EnemyType>::load(EnemyController::EnemyType& out, const json& in,
                                             LoadContext& ctx, const std::string& path) {
    if (in == "Aggressive" || in == 0) {
        out = EnemyController::EnemyType::Aggressive;
    } else if (in == "Idle" || in == 1) {
        out = EnemyController::EnemyType::Idle;
    } else {
        ctx.error(path, "expected \"Aggressive\" or \"Idle\", got " + describe_json(in));
    }
}

// Writes the name, so a value loaded as 1 is saved as "Idle".
json Codec<EnemyController::EnemyType>::save(EnemyController::EnemyType v) {
    return v == EnemyController::EnemyType::Idle ? "Idle" : "Aggressive";
}

}  // namespace lf
