/*
 * Runs the scene's rigid bodies through Bullet one fixed step at a time and writes the results
 * back. A step mirrors the solid colliders outside rigid bodies, prepares each rigid body,
 * simulates, then copies poses and velocities to the objects. That order matters: Bullet must
 * start from the scene's current state, and the values noted at write-back are how the next
 * prepare detects outside changes. Mirrors are kept by entry serial and bodies by handle; both use
 * a seen flag to find the ones to remove.
 */
#include "engine/physics/dynamics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace lf {

namespace {

// Below these speeds for Bullet's two seconds a body sleeps: slow enough that a rolling ball or
// a settling crate is not frozen while it still visibly moves.
constexpr float sleep_linear = 0.05f;
constexpr float sleep_angular = 0.05f;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first and Bullet's takes it last; mixing them up compiles and gives a
// wrong rotation.
glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool same_transform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// Position and rotation only: the object's scale has to be in the collision shape already.
btTransform pose_of(const GameObject& object) {
    const Transform& t = object.transform();
    return btTransform(bt(t.rotation()), bt(t.position()));
}

}  // namespace

Dynamics::Dynamics() {
    world_->setGravity(bt(Physics::gravity));
}

// Bullet's world keeps plain pointers to what was added, so everything is taken out before the
// maps free it.
Dynamics::~Dynamics() {
    for (auto& [rb, moving] : moving_) drop(moving);
    for (auto& [entry, mirror] : mirrors_) world_->removeCollisionObject(mirror.object.get());
}

// Made of the handle's values instead of an address, so leftover entries can be pruned without
// touching a Rigidbody that may be gone.
Dynamics::BodyKey Dynamics::key_of(const Rigidbody& body) {
    const Handle h = body.handle();
    return {h.world, h.index, h.generation};
}

// False too for a body that has not been through prepare yet.
bool Dynamics::is_sleeping(const Rigidbody& body) const {
    auto it = moving_.find(key_of(body));
    if (it == moving_.end() || !it->second.body) return false;
    return it->second.body->getActivationState() == ISLAND_SLEEPING;
}

// Leaves the world first and is freed second. Does nothing for an entry without a body, which
// rebuild relies on for new ones.
void Dynamics::drop(Moving& moving) {
    if (moving.body) world_->removeRigidBody(moving.body.get());
    moving.body.reset();
}

// Keeps one Bullet object per solid collider that no rigid body carries, plus those of characters,
// which are kinematic. Triggers are left out because nothing may bounce off them, and a rigid
// body's colliders because prepare makes them parts of that body.
void Dynamics::mirror_solids(Physics::State& state) {
    for (auto& [entry, mirror] : mirrors_) mirror.seen = false;
    for (auto& e : state.entries) {
        const bool character = e->body && e->body->character;
        if (!e->shape || e->collider->is_trigger || (e->body && !character)) continue;
        Mirror& mirror = mirrors_[e->serial];
        mirror.seen = true;
        const btTransform& pose = e->object->getWorldTransform();
        // A new mirror has no shape yet and so takes this branch too. A changed shape or kind is
        // removed and added afresh, because the filter group is fixed when the object is added.
        if (mirror.shape != e->shape.get() || mirror.kinematic != character) {
            if (mirror.shape) world_->removeCollisionObject(mirror.object.get());
            mirror.shape = e->shape.get();
            mirror.kinematic = character;
            mirror.object->setCollisionShape(e->shape.get());
            mirror.object->setWorldTransform(pose);
            // Bullet multiplies the two sides' values: level geometry passes the body's on.
            mirror.object->setFriction(1.0f);
            mirror.object->setRestitution(1.0f);
            mirror.object->setCollisionFlags(character ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                       : btCollisionObject::CF_STATIC_OBJECT);
            world_->addCollisionObject(
                mirror.object.get(),
                character ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter);
        } else if (!same_transform(mirror.object->getWorldTransform(), pose)) {
            mirror.object->setWorldTransform(pose);
            // Refreshes the stored bounds, so the broadphase looks for contacts at the new pose.
            world_->updateSingleAabb(mirror.object.get());
        }
    }
    // An unseen mirror's collider is gone, lost its shape, became a trigger or joined a body.
    for (auto it = mirrors_.begin(); it != mirrors_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.shape) world_->removeCollisionObject(it->second.object.get());
        it = mirrors_.erase(it);
    }
}

// Makes a new Bullet body for the given parts. The old body goes first because it still points at
// the compound or empty shape released next.
void Dynamics::rebuild(Physics::State::Body& body, Moving& moving,
                       std::vector<std::pair<const btCollisionShape*, btTransform>> parts) {
    Rigidbody& rb = *body.rigidbody;
    drop(moving);
    moving.parts = std::move(parts);
    moving.compound.reset();
    moving.empty.reset();
    btCollisionShape* shape = nullptr;
    if (moving.parts.empty()) {
        moving.empty = std::make_unique<btEmptyShape>();
        shape = moving.empty.get();
    } else {
        moving.compound = std::make_unique<btCompoundShape>(false);
        for (const auto& [part, local] : moving.parts) {
            // Bullet keeps the child as given and never frees it; the collider owns it.
            moving.compound->addChildShape(local, const_cast<btCollisionShape*>(part));
        }
        shape = moving.compound.get();
    }
    moving.kinematic = rb.is_kinematic;
    moving.mass = rb.effective_mass();
    // Mass 0 is how Bullet knows a body that forces and contacts must not move.
    const float mass = moving.kinematic ? 0.0f : moving.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && moving.compound) shape->calculateLocalInertia(mass, inertia);
    // With no shape there is nothing to compute inertia from, and zero would keep torques from
    // turning the body. A mass of 10 gets 1 about each axis.
    if (mass > 0.0f && !moving.compound) inertia = btVector3(1, 1, 1) * mass * 0.1f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose_of(*body.object);
    moving.body = std::make_unique<btRigidBody>(info);
    moving.body->setSleepingThresholds(sleep_linear, sleep_angular);
    if (moving.kinematic) {
        moving.body->setCollisionFlags(moving.body->getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        // The scene moves a kinematic body, so Bullet must not put it to sleep for seeming still.
        moving.body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_->addRigidBody(moving.body.get());
    moving.written_position = body.object->transform().position();
    moving.written_rotation = body.object->transform().rotation();
    // NaN compares unequal to everything, so prepare is sure to push both velocities into the new
    // body; a rebuild in mid-flight thus keeps its motion.
    moving.written_velocity = glm::vec3(std::nanf(""));  // the body's velocity is pushed below
    moving.written_angular = glm::vec3(std::nanf(""));
}

// Brings the Bullet body in line with the scene before a step. Changed parts, mass or kinematic
// state mean a rebuild; after that, pose and velocities are pushed only where they differ from the
// last write-back. Pushing them regardless would wake the body every step, and it could never
// sleep.
void Dynamics::prepare(Physics::State::Body& body, Moving& moving) {
    Rigidbody& rb = *body.rigidbody;
    const btTransform pose = pose_of(*body.object);
    const btTransform to_body = pose.inverse();
    std::vector<std::pair<const btCollisionShape*, btTransform>> parts;
    for (const Physics::State::Entry* e : body.entries) {
        if (!e->shape || e->collider->is_trigger) continue;
        // Relative to the body: with the body at (5, 0, 0) and a collider's object at (5, 1, 0),
        // both unrotated, the part sits at (0, 1, 0).
        parts.emplace_back(e->shape.get(), to_body * e->object->getWorldTransform());
    }
    const bool same_parts =
        moving.body && parts.size() == moving.parts.size() &&
        std::equal(parts.begin(), parts.end(), moving.parts.begin(), [](auto& a, auto& b) {
            return a.first == b.first && same_transform(a.second, b.second);
        });
    if (!same_parts || moving.kinematic != rb.is_kinematic || moving.mass != rb.effective_mass()) {
        rebuild(body, moving, std::move(parts));
    }
    btRigidBody& b = *moving.body;
    const Transform& t = body.object->transform();
    if (moving.kinematic) {
        b.setWorldTransform(pose);
        return;
    }
    // Moved by someone else since the last step (a teleport, a script): start from there.
    if (t.position() != moving.written_position || t.rotation() != moving.written_rotation) {
        b.setWorldTransform(pose);
        // Set along with the pose, so Bullet does not interpolate from the place before the jump.
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
    }
    if (rb.velocity != moving.written_velocity) {
        b.setLinearVelocity(bt(rb.velocity));
        b.activate(true);
    }
    const glm::vec3 spin = rb.freeze_rotation ? glm::vec3(0.0f) : rb.angular_velocity;
    if (spin != moving.written_angular) {
        b.setAngularVelocity(bt(spin));
        b.activate(true);
    }
    // A factor of 0 also stops contacts from turning the body, which zeroing the spin alone would
    // not.
    b.setAngularFactor(rb.freeze_rotation ? 0.0f : 1.0f);
    b.setGravity(rb.use_gravity ? bt(Physics::gravity) : btVector3(0, 0, 0));
    b.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angular_drag, 0.0f, 1.0f));
    b.setFriction(std::max(rb.friction, 0.0f));
    b.setRollingFriction(std::max(rb.rolling_friction, 0.0f));
    b.setSpinningFriction(std::max(rb.rolling_friction, 0.0f));
    b.setRestitution(std::clamp(rb.restitution, 0.0f, 1.0f));
    // Taken and cleared together, so a push acts for one step and is not applied again in the
    // next.
    const glm::vec3 pushed = std::exchange(rb.pending_acceleration_, glm::vec3(0.0f));
    const glm::vec3 turned = std::exchange(rb.pending_torque_, glm::vec3(0.0f));
    if (pushed != glm::vec3(0.0f)) {
        // Back from acceleration to force: 10 on a mass of 2 was stored as 5 and is 10 again here.
        b.applyCentralForce(bt(pushed * moving.mass));
        b.activate(true);
    }
    // Cleared even while rotation is frozen, so no stored spin bursts out when it is released.
    const glm::vec3 spun = std::exchange(rb.pending_spin_impulse_, glm::vec3(0.0f));
    if (!rb.freeze_rotation && (turned != glm::vec3(0.0f) || spun != glm::vec3(0.0f))) {
        b.applyTorque(bt(turned));
        b.applyTorqueImpulse(bt(spun));
        b.activate(true);
    }
}

void Dynamics::write_back(Physics::State& state, Physics::State::Body& body, Moving& moving) {
    Rigidbody& rb = *body.rigidbody;
    // A kinematic body's pose belongs to the scene; Bullet has nothing to report.
    if (moving.kinematic) return;
    const btRigidBody& b = *moving.body;
    Transform& t = body.object->transform();
    t.set_position(to_glm(b.getWorldTransform().getOrigin()));
    if (!rb.freeze_rotation) t.set_rotation(to_glm(b.getWorldTransform().getRotation()));
    rb.velocity = to_glm(b.getLinearVelocity());
    rb.angular_velocity = to_glm(b.getAngularVelocity());
    // Read back from the transform, not from Bullet, so rounding on the way through it does not
    // look like a teleport in the next prepare.
    moving.written_position = t.position();
    moving.written_rotation = t.rotation();
    moving.written_velocity = rb.velocity;
    moving.written_angular = rb.angular_velocity;
    // Comes last, when the object already has its new pose.
    for (Physics::State::Entry* e : body.entries) state.resync(*e);
}

void Dynamics::step(Physics::State& state, float dt) {
    // Only dynamic bodies move here; a level of kinematic walkers (soldiers driven by their
    // agents) needs no simulation at all.
    const bool anything_moves = std::any_of(state.bodies.begin(), state.bodies.end(), [](auto& b) {
        return b->rigidbody && !b->rigidbody->is_kinematic;
    });
    if (!anything_moves) return;
    mirror_solids(state);
    for (auto& [rb, moving] : moving_) moving.seen = false;
    for (auto& body : state.bodies) {
        if (!body->rigidbody) continue;
        // A first-time body gets an empty entry here, and the missing Bullet body makes prepare
        // build one.
        Moving& moving = moving_[key_of(*body->rigidbody)];
        moving.seen = true;
        prepare(*body, moving);
    }
    // Pruned before simulating, so that bodies no longer in the scene cannot be hit.
    for (auto it = moving_.begin(); it != moving_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        drop(it->second);
        it = moving_.erase(it);
    }
    if (moving_.empty()) return;
    // One fixed step as given: the world already runs physics at its own fixed rate.
    world_->stepSimulation(dt, 0, dt);
    // The lookup finds every key: each was entered above and kept by the pruning.
    for (auto& body : state.bodies) {
        if (!body->rigidbody) continue;
        write_back(state, *body, moving_.at(key_of(*body->rigidbody)));
    }
}

}  // namespace lf
