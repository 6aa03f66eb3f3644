/*
 * Ties colliders and rigid bodies to the physics service and turns a collider's local settings
 * into a world-space shape. Enabling registers a component with the world's Physics; disabling and
 * destruction take it out again through physics_, if that is set. The shape functions work only
 * from the pose they are given and the collider's own fields. Forces either change the velocity at
 * once or gather in pending sums, which Dynamics::prepare takes and clears.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace lf {

namespace {

// Scale comes first, then rotation, then position: a center of (1, 0, 0) with scale 2 and a
// quarter turn about y lands at (0, 0, -2) from the object.
glm::vec3 world_center(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                       const glm::vec3& center) {
    return position + rotation * (scale * center);
}

// Magnitudes, so a mirrored object with a negative scale still gets a positive size.
float largest(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

Collider::~Collider() {
    // Teardown runs no hooks, so the physics may still hold it; no exit callbacks then.
    if (physics_) physics_->remove(*this, false);
}

void Collider::on_enable() {
    world().service<Physics>().add(*this);
}

void Collider::on_disable() {
    if (physics_) physics_->remove(*this, true);
}

WorldShape BoxCollider::shape_at(const glm::vec3& position, const glm::quat& rotation,
                                 const glm::vec3& scale) const {
    WorldShape shape;
    shape.kind = WorldShape::Kind::box;
    shape.center = world_center(position, rotation, scale, center);
    shape.rotation = rotation;
    shape.half_extents = glm::abs(scale * size) * 0.5f;
    return shape;
}

WorldShape SphereCollider::shape_at(const glm::vec3& position, const glm::quat& rotation,
                                    const glm::vec3& scale) const {
    WorldShape shape;
    shape.kind = WorldShape::Kind::sphere;
    shape.center = world_center(position, rotation, scale, center);
    shape.rotation = rotation;
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    shape.radius = std::abs(radius) * largest(scale);
    return shape;
}

// Scale along the axis stretches the height, and the larger of the other two scales the radius.
// With radius 0.5, height 2, axis 1 and scale (1, 2, 3), the radius is 1.5 and the half height 2,
// so the segment ends lie 0.5 either side of the center.
WorldShape capsule_shape_at(const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale, const glm::vec3& center, float radius,
                            float height, int axis) {
    // The axis indexes vectors below, and a collider's direction is plain scene data that may hold
    // any number.
    axis = std::clamp(axis, 0, 2);
    glm::vec3 across = glm::abs(scale);
    const float along = across[axis];
    // Zeroed so that largest() sees just the two axes across the capsule.
    across[axis] = 0.0f;
    WorldShape shape;
    shape.kind = WorldShape::Kind::capsule;
    shape.axis = axis;
    shape.center = world_center(position, rotation, scale, center);
    shape.rotation = rotation;
    shape.radius = std::abs(radius) * largest(across);
    // A capsule shorter than its two caps is a sphere.
    const float half = std::max(std::abs(height) * along * 0.5f, shape.radius);
    glm::vec3 unit(0.0f);
    unit[axis] = 1.0f;
    // For a capsule as short as its caps this is zero, and both segment ends meet at the center.
    const glm::vec3 offset = rotation * unit * (half - shape.radius);
    shape.segment_a = shape.center - offset;
    shape.segment_b = shape.center + offset;
    return shape;
}

WorldShape CapsuleCollider::shape_at(const glm::vec3& position, const glm::quat& rotation,
                                     const glm::vec3& scale) const {
    return capsule_shape_at(position, rotation, scale, center, radius, height, direction);
}

WorldShape CharacterController::shape_at(const glm::vec3& position, const glm::quat& rotation,
                                         const glm::vec3& scale) const {
    return capsule_shape_at(position, rotation, scale, center, radius, height, 1);
}

glm::vec3 CharacterController::move(const glm::vec3& motion) {
    if (!physics_) return glm::vec3(0.0f);
    return physics_->move_character(*this, motion);
}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->remove(*this);
}

void Rigidbody::on_enable() {
    world().service<Physics>().add(*this);
}

void Rigidbody::on_disable() {
    if (physics_) physics_->remove(*this);
}

// The two continuous modes add up until the next step; the two instant ones change the velocity
// now. At an effective mass of 2, a force of 10 adds 5 to the pending acceleration, and an impulse
// of 10 adds 5 to the velocity.
void Rigidbody::add_force(const glm::vec3& force, ForceMode mode) {
    if (is_kinematic) return;
    switch (mode) {
        case ForceMode::force:
            pending_acceleration_ += force / effective_mass();
            break;
        case ForceMode::acceleration:
            pending_acceleration_ += force;
            break;
        case ForceMode::impulse:
            velocity += force / effective_mass();
            break;
        case ForceMode::velocity_change:
            velocity += force;
            break;
    }
}

void Rigidbody::add_force_at_position(const glm::vec3& force, const glm::vec3& point,
                                      ForceMode mode) {
    if (is_kinematic) return;
    add_force(force, mode);
    // The object's position is also the body's center of mass, since Dynamics places the Bullet
    // body at that pose.
    const glm::vec3 arm = point - transform().position();
    // These modes give a change of motion, not a force, so the mass is multiplied in before the
    // cross product makes a torque of it.
    const bool scaled_by_mass =
        mode == ForceMode::acceleration || mode == ForceMode::velocity_change;
    add_torque(glm::cross(arm, scaled_by_mass ? force * effective_mass() : force),
               mode == ForceMode::impulse || mode == ForceMode::velocity_change ? ForceMode::impulse
                                                                                : ForceMode::force);
}

void Rigidbody::add_torque(const glm::vec3& torque, ForceMode mode) {
    if (is_kinematic) return;
    // Turning needs the body's inertia, which only the physics knows: kept for the next step.
    if (mode == ForceMode::impulse || mode == ForceMode::velocity_change) {
        pending_spin_impulse_ += torque;
    } else {
        pending_torque_ += torque;
    }
}

// Also false while no physics holds the body.
bool Rigidbody::is_sleeping() const {
    return physics_ && physics_->is_sleeping(*this);
}

}  // namespace lf
