// Mouse look: how far the view turns for mouse travel. At the default sensitivity setting (0.5)
// a full turn takes full_turn_pixels, about 25 cm at 800 dpi; the setting's 0 to 1 spans a
// quarter to four times that speed, evenly on a log scale.
#pragma once

#include <cmath>

#include <glm/vec2.hpp>

namespace lf {

inline constexpr float full_turn_pixels = 8000.0f;

inline float degrees_per_pixel(float setting) {
    const float s = std::isfinite(setting) ? std::fmin(std::fmax(setting, 0.0f), 1.0f) : 0.5f;
    return 360.0f / full_turn_pixels * std::pow(4.0f, 2.0f * s - 1.0f);
}

// The look input (x right, y up) for a mouse movement (x right, y down, pixels), for a look
// control that turns `degrees_per_unit` degrees per unit of input.
inline glm::vec2 mouse_look_input(glm::vec2 pixels, float setting, float degrees_per_unit) {
    if (!(degrees_per_unit > 1e-4f)) return {0.0f, 0.0f};
    const float k = degrees_per_pixel(setting) / degrees_per_unit;
    return {pixels.x * k, -pixels.y * k};
}

}  // namespace lf
