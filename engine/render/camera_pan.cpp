/*
 * Turns the object a little each update about its parent's vertical: the new turn multiplies on
 * the left of the local rotation.
 */
#include "engine/render/camera_pan.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

void CameraPan::update() {
    const float angle =
        glm::radians(degrees_per_second) * static_cast<float>(world().unscaled_delta_time());
    Transform& t = transform();
    t.local_rotation = glm::angleAxis(angle, glm::vec3(0, 1, 0)) * t.local_rotation;
}

}  // namespace lf
