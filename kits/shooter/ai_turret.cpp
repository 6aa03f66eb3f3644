#include "kits/shooter/ai_turret.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/shooter.h"

namespace lf::shooter {

namespace {

bool never_a_target(const GameObject& object) {
    return object.name().find(AITurret::never_target) != std::string::npos;
}

}  // namespace

void AITurret::start() {
    next_wake_ = world().time() + wake_interval;
}

void AITurret::wake() {
    if (target_.assigned()) {
        target_.reset();
    } else {
        target_ = find_target();
    }
}

Collider* AITurret::find_target() const {
    const GameObject* player = world().find(player_name);
    if (!player) return nullptr;
    const glm::vec3 here = transform().position();
    if (glm::distance(player->transform().position(), here) >= player_distance) return nullptr;
    Physics& physics = world().service<Physics>();
    const LayerMask players = LayerMask::of({local_player_layer});
    for (Collider* candidate : physics.overlap_sphere(here, view_range, players)) {
        if (never_a_target(candidate->game_object())) continue;
        const glm::vec3 aim = candidate->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        // Something else first in the way, or nothing at all, hides the candidate.
        const auto line = physics.linecast(here, aim);
        if (line && line->collider == candidate) return candidate;
    }
    return nullptr;
}

void AITurret::update() {
    const double now = world().time();
    // Frame times are sums of sixtieths: allow for their rounding.
    if (now >= next_wake_ - 1e-9) {
        wake();
        next_wake_ += wake_interval;
        // After a pause in activity it takes up the rhythm from now instead of catching up.
        if (next_wake_ <= now) next_wake_ = now + wake_interval;
    }
    Collider* aim = target_.get();
    if (!aim || never_a_target(aim->game_object()) || !in_fire_angle(*aim)) return;
    Shooter* gun = shooter.get();
    if (!gun) gun = game_object().get_component_in_children<Shooter>();
    if (gun) gun->fire();
}

bool AITurret::in_fire_angle(const Collider& aim) const {
    const glm::vec3 forward = transform().forward();
    const glm::vec3 to_target = aim.transform().position() - transform().position();
    const glm::vec2 a(forward.x, forward.z);
    const glm::vec2 b(to_target.x, to_target.z);
    // Straight above or below counts as ahead: no horizontal turn separates them.
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return true;
    const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))) < fire_angle;
}

}  // namespace lf::shooter
