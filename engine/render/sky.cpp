/*
 * Finds the first enabled sky on an active object and turns sun angles in degrees into directions.
 */
#include "engine/render/sky.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

Sky* Sky::current(const World& world) {
    for (Sky* sky : world.find_all<Sky>()) {
        if (sky->enabled() && sky->game_object().active_in_hierarchy()) return sky;
    }
    return nullptr;
}

glm::vec3 Sky::to_sun() const {
    const float heading = glm::radians(static_cast<float>(sun_heading));
    const float elevation = glm::radians(static_cast<float>(sun_elevation));
    // A unit vector with y up: at elevation 0, heading 0 gives (0, 0, 1) and heading 90 gives (1,
    // 0, 0).
    return {std::cos(elevation) * std::sin(heading), std::sin(elevation),
            std::cos(elevation) * std::cos(heading)};
}

glm::vec3 Sky::sunlight(const Sky* sky) {
    // Without a sky, the default sun angles light the scene.
    static const Sky clear;
    return -(sky ? *sky : clear).to_sun();
}

}  // namespace lf
