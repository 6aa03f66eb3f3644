/*
 * Turns props a little each frame, either by a decaying speed scaled with the frame time or by a
 * fixed angle.
 */
#include "game/actors/Spinners.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

const glm::vec3 up_axis(0.0f, 1.0f, 0.0f);

}  // namespace

void DecayingSpinner::update() {
    const float degrees = speed * static_cast<float>(world().delta_time());
    lf::Transform& t = transform();
    // The turn multiplies on the right, which makes the axis the object's own.
    t.local_rotation =
        t.local_rotation * glm::angleAxis(glm::radians(reverse ? -degrees : degrees), up_axis);
    // Clamped so that the spin ends at rest and never reverses: 25 goes to 15, 5, then 0.
    speed = std::max(speed - decay_per_frame, 0.0f);
}

void RotateThisGO::update() {
    lf::Transform& t = transform();
    t.set_rotation(glm::angleAxis(glm::radians(degrees_per_frame), up_axis) * t.rotation());
}
