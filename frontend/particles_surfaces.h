// What the effects read off the things a shot or a blast meets: the colour of the dust a
// surface gives, whether a thing is part of a body that bends (where no hole may stay), and
// where a blast's scorch marks fall on the level's solid boxes. It only reads the world: no
// physics query runs, so nothing the game decides can change with the window on.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/effect_tuning.h"

namespace lf {

class GameObject;
class World;

// The dust colour of `struck`: its own material or model's flat colour, else the level surface
// over it; nullopt when nothing tells (the tuned dust stands).
std::optional<glm::vec3> dust_colour_of(const GameObject& struck, const EffectTuning& tuning);

// Part of a body that moves its limbs (a skinned model, a character, hit volumes): a decal laid
// on its box would float off the drawn limb.
bool on_body(const GameObject& object);

struct ScorchPlace {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 1.0f;
    const GameObject* on = nullptr;
    bool ground = false;  // the floor under the blast, not a wall
};

// The marks a blast at `centre` with `radius` leaves: one on the ground below it when it went
// off near enough, and one on each wall within reach, smaller the farther off. `ground_radius`
// is the ground mark's radius.
std::vector<ScorchPlace> scorch_places(const World& world, const glm::vec3& centre, float radius,
                                       float ground_radius, const ScorchTuning& tuning);

}  // namespace lf
