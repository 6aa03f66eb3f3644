// Viewmodel: the held weapon as the player sees it in the lower right, built from primitives
// (a stand-in until the weapons have models): which boxes and cylinders, where in the camera's
// space (x right, y up, z forward, the eye at the origin) and in what colour, moved by walking
// (sway), shots (recoil), reloads and draws. Everything the hand shows is decided here, so a
// model can replace it in one place; the scene view only draws the parts.
#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "frontend/combat_feedback.h"

namespace lf {

struct ViewmodelPart {
    Primitive shape = Primitive::cube;
    glm::mat4 model{1.0f};  // camera space
    Color color;
};

struct ViewmodelInput {
    std::string weapon;  // the weapon's shown name; empty: nothing in hand
    double now = 0.0;    // game time
    float walk = 0.0f;   // 0 standing to 1 at full speed
    const PlayerFeedback* feedback = nullptr;
};

struct Viewmodel {
    std::vector<ViewmodelPart> parts;
    glm::vec3 muzzle{0.0f};  // camera space: where shots and the flash start
    bool flash = false;      // the muzzle flash shows
};

Viewmodel make_viewmodel(const ViewmodelInput& input);

}  // namespace lf
