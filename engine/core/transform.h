// Transform: an object's place in the hierarchy and in space (local position, rotation, scale).
// World-space values are derived through the parent chain; the children list is owned by
// GameObject, this only stores the pose.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lf {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& game_object() const { return owner_; }
    Transform* parent() const;

    glm::vec3 local_position{0.0f};
    glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale{1.0f};

    glm::vec3 position() const;
    void set_position(const glm::vec3& world_position);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world_rotation);
    // Euler angles in degrees, applied in the order Z, X, Y as the scenes give them.
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    void set_local_euler_angles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;

  private:
    GameObject& owner_;
};

// Scene convention: Euler degrees (x, y, z) compose as yaw(y) * pitch(x) * roll(z).
glm::quat quat_from_euler_degrees(const glm::vec3& degrees);
glm::vec3 euler_degrees_from_quat(const glm::quat& rotation);

}  // namespace lf
