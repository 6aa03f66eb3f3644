/*
 * Derives world-space position and rotation from the local pose by recursing through the parent
 * chain, and converts between Euler degrees and quaternions. No world value is cached, so each
 * query walks up to the root and reflects local changes at once. The setters work the other way:
 * they bring the world value into the parent's space and store only the local one.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"

namespace lf {

Transform* Transform::parent() const {
    GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position) : local_position;
}

void Transform::set_position(const glm::vec3& world_position) {
    const Transform* p = parent();
    local_position = p ? p->inverse_transform_point(world_position) : world_position;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation : local_rotation;
}

void Transform::set_rotation(const glm::quat& world_rotation) {
    const Transform* p = parent();
    // world = parent * local, so the parent's inverse must stand on the left; quaternion products
    // do not commute.
    local_rotation = p ? glm::inverse(p->rotation()) * world_rotation : world_rotation;
}

glm::vec3 Transform::euler_angles() const {
    return euler_degrees_from_quat(rotation());
}

void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(quat_from_euler_degrees(degrees));
}

void Transform::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation = quat_from_euler_degrees(degrees);
}

// Scale, then rotation, then offset. With scale 2, no rotation and position (1,0,0), the point
// (3,0,0) becomes (7,0,0) in the parent.
glm::vec3 Transform::transform_point(const glm::vec3& local_point) const {
    const glm::vec3 in_parent = local_position + local_rotation * (local_scale * local_point);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world_point) const {
    const Transform* p = parent();
    const glm::vec3 in_parent = p ? p->inverse_transform_point(world_point) : world_point;
    // Undoes transform_point() in reverse order: (7 - 1) / 2 gives 3 again. Every component of
    // local_scale must be nonzero.
    return (glm::inverse(local_rotation) * (in_parent - local_position)) / local_scale;
}

glm::quat quat_from_euler_degrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::vec3 euler_degrees_from_quat(const glm::quat& q) {
    // Inverse of yaw(y) * pitch(x) * roll(z).
    const float sin_pitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and cannot be
    // told apart. Roll stays 0 and yaw carries the combined turn.
    if (std::abs(sin_pitch) >= 0.9999f) {
        pitch = std::copysign(glm::half_pi<float>(), sin_pitch);
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    } else {
        pitch = std::asin(sin_pitch);
        yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        // Negative angles move up a full turn, so -90 reads as 270.
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

}  // namespace lf
