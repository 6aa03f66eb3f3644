// EyeView: one view of the 3D scene as its passes need it: where the eye is and how it looks,
// how many pixels a unit spans one unit away, the light the scene is lit by and its fog.
#pragma once

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/render/fog.h"

namespace lf {

struct EyeView {
    glm::mat4 view_projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float focal_pixels = 600.0f;  // a unit one unit away spans this many pixels
    Color background{0.45f, 0.55f, 0.65f, 1.0f};
    Color fog_color{0.45f, 0.55f, 0.65f, 1.0f};
    float fog_density = Fog::default_density;
    glm::vec3 light{1.0f};  // roughly what lights a face turned up to the sky
};

// The weapon in hand is drawn through a projection of its own, this wide (vertical, degrees).
constexpr float held_field_of_view = 55.0f;

// The point in the eye's space that the scene's projection (`scene_fov` degrees) shows where
// the hands' projection shows `held`: what starts at the drawn muzzle but lives in the world
// (smoke, tracers) starts here.
inline glm::vec3 held_point_in_scene(const glm::vec3& held, float scene_fov) {
    const float k = std::tan(glm::radians(scene_fov) * 0.5f) /
                    std::tan(glm::radians(held_field_of_view) * 0.5f);
    return {held.x * k, held.y * k, held.z};
}

}  // namespace lf
