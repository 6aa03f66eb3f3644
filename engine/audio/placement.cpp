#include "engine/audio/placement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace lf {

Placement place(const ListenerPose& listener, const glm::vec3& source, const Rolloff& rolloff) {
    Placement out;
    glm::vec3 offset = glm::inverse(listener.rotation) * (source - listener.position);
    out.distance = glm::length(offset);
    const float near = std::max(rolloff.min_distance, 1e-3f);
    if (out.distance > rolloff.max_distance) {
        out.gain = 0.0f;
    } else {
        out.gain = std::min(1.0f, near / std::max(out.distance, near));
    }
    // Ahead is +z and right is +x in the listener's own axes; height does not pan.
    const float side = std::hypot(offset.x, offset.z);
    // Rounding off a turn leaves a trace of sideways offset straight ahead or behind.
    if (std::abs(offset.x) < 1e-5f * side) offset.x = 0.0f;
    if (side > 1e-4f) {
        out.pan = std::clamp(offset.x / side, -1.0f, 1.0f);
        float degrees = glm::degrees(std::atan2(offset.x, offset.z));
        if (degrees < 0.0f) degrees += 360.0f;
        out.bearing = degrees;
    }
    // A sound on top of the listener is heard from both sides.
    if (out.distance < near) out.pan *= out.distance / near;
    return out;
}

}  // namespace lf
