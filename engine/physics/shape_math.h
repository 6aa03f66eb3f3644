// Exact geometry of the three collider shapes in world space: ray hits and sphere overlaps.
// Queries use these rather than Bullet's margin-padded casts, so a reach of 600 stops at 600.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lf {

struct WorldShape {
    enum class Kind { box, sphere, capsule };
    Kind kind = Kind::box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half_extents{0.5f};  // box
    float radius = 0.5f;           // sphere, capsule
    glm::vec3 segment_a{0.0f};     // capsule: the axis between the two cap centres
    glm::vec3 segment_b{0.0f};
    int axis = 1;  // capsule: the local axis of `rotation` it lies along
};

struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// `direction` is of unit length. A ray that starts inside a shape does not hit it.
std::optional<ShapeHit> intersect_ray(const WorldShape& shape, const glm::vec3& origin,
                                      const glm::vec3& direction, float max_distance);

bool overlaps_sphere(const WorldShape& shape, const glm::vec3& center, float radius);

// The point of the shape (surface or inside) nearest `point`; `point` itself when inside.
glm::vec3 closest_point(const WorldShape& shape, const glm::vec3& point);

}  // namespace lf
