// Viewmodel: the held weapon as the player sees it in the lower right: the weapon's hands model
// (drawn in the eye's space as the file places it: x right, y up, z forward, the eye at the
// origin), posed by the clip the moment calls for (draw while a switch is under way, reload
// while a reload is, fire just after a shot, idle otherwise), bobbing with the pace the player
// really moves at, trailing a turn of the view a little, and sinking out of sight when the
// player falls. The scene view only draws it; where shots and the flash start is the model's
// muzzle node.
#pragma once

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/pose.h"
#include "engine/render/model_asset.h"
#include "frontend/combat_feedback.h"

namespace lf {

struct ViewmodelInput {
    std::string model;                        // the hands' asset name; empty: nothing in hand
    std::shared_ptr<const ModelAsset> asset;  // its skeleton and clips
    double now = 0.0;                         // game time
    float walk = 0.0f;                        // 0 standing to 1 at full speed
    const PlayerFeedback* feedback = nullptr;
    glm::vec2 turn{0.0f};  // how fast the view turns, degrees a second (x right, y up)
    float lowered = 0.0f;  // 0 in hand to 1 gone below the screen (the player has fallen)
};

struct Viewmodel {
    std::string model;       // empty: nothing in hand
    glm::mat4 placed{1.0f};  // the model's space in the eye's, with the sway
    Pose pose;               // the model's nodes as the clip has them now
    std::string clip;        // the clip playing, and how far in (seconds)
    float clip_time = 0.0f;
    glm::vec3 muzzle{0.0f};  // eye space: where shots and the flash start
};

Viewmodel make_viewmodel(const ViewmodelInput& input);

}  // namespace lf
