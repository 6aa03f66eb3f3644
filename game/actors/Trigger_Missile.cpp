/*
 * Enabling lights the flame; each physics step then looks up the aim point afresh and moves toward
 * its current position, staying put when there is none.
 */
#include "game/actors/Trigger_Missile.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/actors/ScenePlayer.h"

void Trigger_Missile::on_enable() {
    if (lf::GameObject* effect = Missile_Particle.get()) effect->set_active(true);
}

void Trigger_Missile::fixed_update() {
    lf::GameObject* target = scene_player_aim_point();
    if (!target) return;
    const glm::vec3 from = transform().position();
    const glm::vec3 to = target->transform().position();
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    const float travel = step * static_cast<float>(world().delta_time());
    // A zero distance would be a division by zero below, and a step of 0 leaves the missile in
    // place.
    if (travel <= 0.0f || distance <= 0.0f) return;
    // The last step lands exactly on the target instead of passing it.
    transform().set_position(travel >= distance ? to : from + gap * (travel / distance));
}
