// Rigidbody: makes its object (and the colliders on it and below it) a moving body. A dynamic
// body falls under gravity, takes forces and impulses and stops against other colliders; a
// kinematic one moves only by its transform. Bodies do not turn: velocity is linear only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace lf {

class Physics;

enum class ForceMode {
    force,            // mass * distance / s², spread over the next step
    acceleration,     // distance / s², spread over the next step, mass ignored
    impulse,          // mass * distance / s, at once
    velocity_change,  // distance / s, at once, mass ignored
};

class Rigidbody : public Behaviour {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // share of the velocity lost per second
    bool use_gravity = true;
    bool is_kinematic = false;
    glm::vec3 velocity{0.0f};

    template <class V>
    static void fields(V& v) {
        v("mass", &Rigidbody::mass);
        v("drag", &Rigidbody::drag);
        v("use_gravity", &Rigidbody::use_gravity);
        v("is_kinematic", &Rigidbody::is_kinematic);
        v("velocity", &Rigidbody::velocity);
    }

    // A kinematic body ignores forces.
    void add_force(const glm::vec3& force, ForceMode mode = ForceMode::force);

    void on_enable() override;
    void on_disable() override;

  private:
    friend class Physics;

    // Guards against a mass of 0 or less from a scene.
    float effective_mass() const { return mass > 1e-6f ? mass : 1e-6f; }

    glm::vec3 pending_acceleration_{0.0f};  // forces given since the last step
    Physics* physics_ = nullptr;
};

}  // namespace lf
