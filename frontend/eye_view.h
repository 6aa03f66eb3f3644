// EyeView: one view of the 3D scene as its passes need it: where the eye is and how it looks,
// how many pixels a unit spans one unit away, the light the scene is lit by and its fog.
#pragma once

#include <glm/mat4x4.hpp>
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

}  // namespace lf
