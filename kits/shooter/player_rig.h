// The player rig: build_player_rig() makes the object "PlayerController" with its body (a
// CharacterController walked by PlayerMotor), look control, damage handler and weapons, a "Camera"
// child that takes the pitch and holds the drawn weapon, and a "Trigger" child: a trigger capsule
// on the local player's layer, a little wider than the body, which enemy rays and turrets look for.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace lf::shooter {

struct PlayerRigSettings {
    int local_player_layer = 8;
    float body_radius = 0.4f;
    float body_height = 2.0f;
    float trigger_margin = 0.1f;  // how much wider and taller the trigger is than the body
    glm::vec3 camera_offset{0.0f, 0.7f, 0.0f};
    float max_health = 100.0f;
};

GameObject& build_player_rig(World& world, const PlayerRigSettings& settings = {},
                             GameObject* parent = nullptr);

}  // namespace lf::shooter
