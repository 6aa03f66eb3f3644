// Colliders: the shapes physics sees on an object (box, sphere, capsule), as scene data.
// A collider follows its object's transform and activation, and has an enabled switch of its
// own: a disabled collider takes no hits and fires no triggers. One without a Rigidbody on its
// object is static level geometry (and feeds the navigation mesh).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/shape_math.h"

namespace lf {

class Physics;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool is_trigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    template <class V>
    static void fields(V& v) {
        v("is_trigger", &Collider::is_trigger);
        v("center", &Collider::center);
    }

    // The world's physics sees the collider exactly while it is active and enabled.
    void on_enable() override;
    void on_disable() override;

  private:
    friend class Physics;
    friend class CharacterController;

    // The shape in world space for an object at this pose (scale per axis, as the parents give).
    virtual WorldShape shape_at(const glm::vec3& position, const glm::quat& rotation,
                                const glm::vec3& scale) const = 0;

    Physics* physics_ = nullptr;  // the service that holds it, while it does
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // local, before the object's scale

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("size", &BoxCollider::size);
    }

  private:
    WorldShape shape_at(const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("radius", &SphereCollider::radius);
    }

  private:
    WorldShape shape_at(const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale) const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("radius", &CapsuleCollider::radius);
        v("height", &CapsuleCollider::height);
        v("direction", &CapsuleCollider::direction);
    }

  private:
    WorldShape shape_at(const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale) const override;
};

// A capsule along `axis` (0 x, 1 y, 2 z) in world space; the one shape builder that both
// CapsuleCollider and CharacterController use.
WorldShape capsule_shape_at(const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale, const glm::vec3& center, float radius,
                            float height, int axis);

}  // namespace lf
