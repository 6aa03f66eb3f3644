// Rotations the actors share: looking along a direction, and carrying one direction onto another.
#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// The rotation whose forward (+z) points along `direction`, its up as near world up as it can
// be; `fallback` when the direction is zero. Straight up or down, world -z serves as up.
inline glm::quat look_rotation(const glm::vec3& direction, const glm::quat& fallback) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return fallback;
    const glm::vec3 forward = direction / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(up, forward)) < 1e-6f) up = glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const glm::vec3 true_up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, true_up, forward));
}

// The smallest rotation that carries `from` onto `to` (both unit length).
inline glm::quat from_to_rotation(const glm::vec3& from, const glm::vec3& to) {
    const float cosine = glm::dot(from, to);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis across `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}
