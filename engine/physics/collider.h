// Colliders: the shapes physics sees on an object (box, sphere, capsule), as scene data.
// A collider follows its object's transform and activation, and has an enabled switch of its
// own: a disabled collider takes no hits and fires no triggers. One without a Rigidbody on its
// object is static level geometry (and feeds the navigation mesh).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace lf {

class Collider : public Behaviour {
public:
    bool is_trigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    template <class V>
    static void fields(V& v) {
        v("is_trigger", &Collider::is_trigger);
        v("center", &Collider::center);
    }
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // local, before the object's scale

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("size", &BoxCollider::size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("radius", &SphereCollider::radius);
    }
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
};

}  // namespace lf
