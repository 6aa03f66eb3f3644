// Rigidbody: makes its object (and the colliders on it and below it) a moving body. A dynamic
// body falls under gravity, takes forces, torques and impulses, turns, slides with friction,
// bounces by its restitution and sleeps once at rest; a kinematic one moves only by its
// transform and pushes dynamic ones. Velocities written by code take effect at the next step.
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
    float drag = 0.0f;           // share of the velocity lost per second
    float angular_drag = 0.05f;  // the same for turning
    float friction = 0.5f;
    float rolling_friction = 0.0f;  // what stops a ball rolling on the flat
    float restitution = 0.0f;       // 0 stops dead, 1 bounces back at full speed
    bool use_gravity = true;
    bool is_kinematic = false;
    bool freeze_rotation = false;  // an upright walker that physics must not tip over
    glm::vec3 velocity{0.0f};
    glm::vec3 angular_velocity{0.0f};  // radians per second, world axes

    template <class V>
    static void fields(V& v) {
        v("mass", &Rigidbody::mass);
        v("drag", &Rigidbody::drag);
        v("use_gravity", &Rigidbody::use_gravity);
        v("is_kinematic", &Rigidbody::is_kinematic);
        v("velocity", &Rigidbody::velocity);
        v("angular_drag", &Rigidbody::angular_drag);
        v("friction", &Rigidbody::friction);
        v("rolling_friction", &Rigidbody::rolling_friction);
        v("restitution", &Rigidbody::restitution);
        v("freeze_rotation", &Rigidbody::freeze_rotation);
        v("angular_velocity", &Rigidbody::angular_velocity);
    }

    // A kinematic body ignores forces.
    void add_force(const glm::vec3& force, ForceMode mode = ForceMode::force);
    // A force at a world point away from the body's centre also turns it.
    void add_force_at_position(const glm::vec3& force, const glm::vec3& point,
                               ForceMode mode = ForceMode::force);
    void add_torque(const glm::vec3& torque, ForceMode mode = ForceMode::force);
    // At rest long enough that the physics stopped moving it, until something wakes it.
    bool is_sleeping() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class Physics;
    friend class Dynamics;

    // Guards against a mass of 0 or less from a scene.
    float effective_mass() const { return mass > 1e-6f ? mass : 1e-6f; }

    glm::vec3 pending_acceleration_{0.0f};  // forces given since the last step
    glm::vec3 pending_torque_{0.0f};        // torques given since the last step
    glm::vec3 pending_spin_impulse_{0.0f};  // turning impulses, applied at the next step
    Physics* physics_ = nullptr;
};

}  // namespace lf
