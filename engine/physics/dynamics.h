// Dynamics: Bullet's dynamics world behind the rigid bodies. Each step it mirrors the solids of
// the query world (level geometry as fixed objects, character capsules as kinematic ones), moves
// the Rigidbodies with rotation, friction, restitution and sleeping, and writes their poses and
// velocities back to their objects. The query world stays the one truth for rays and triggers:
// it re-reads the moved objects after the step. Internal to engine/physics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_state.h"

namespace lf {

class Dynamics {
  public:
    Dynamics();
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    // One step of `dt` seconds over the state's bodies and solids.
    void step(Physics::State& state, float dt);

    // Whether Bullet has put the body to sleep (at rest long enough); false when unknown.
    bool is_sleeping(const Rigidbody& body) const;

  private:
    // A solid of the query world seen by the bodies: level geometry or a character capsule.
    struct Mirror {
        std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
        const btCollisionShape* shape = nullptr;
        bool kinematic = false;
        bool seen = false;
    };
    // A Rigidbody's Bullet body: its solid colliders as one compound in the body's own frame.
    struct Moving {
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btEmptyShape> empty;  // a body without solid colliders still moves
        std::unique_ptr<btRigidBody> body;
        std::vector<std::pair<const btCollisionShape*, btTransform>> parts;
        glm::vec3 written_position{0.0f};
        glm::quat written_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 written_velocity{0.0f};
        glm::vec3 written_angular{0.0f};
        float mass = -1.0f;
        bool kinematic = false;
        bool seen = false;
    };

    void mirror_solids(Physics::State& state);
    void prepare(Physics::State::Body& body, Moving& moving);
    void rebuild(Physics::State::Body& body, Moving& moving,
                 std::vector<std::pair<const btCollisionShape*, btTransform>> parts);
    void write_back(Physics::State& state, Physics::State::Body& body, Moving& moving);
    void drop(Moving& moving);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_ =
        make_collision_configuration();
    std::unique_ptr<btCollisionDispatcher> dispatcher_ =
        std::make_unique<btCollisionDispatcher>(configuration_.get());
    std::unique_ptr<btDbvtBroadphase> broadphase_ = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_ =
        std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world_ = std::make_unique<btDiscreteDynamicsWorld>(
        dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());

    // Keyed by what stays the same for as long as the thing lives and is never handed on: an
    // address may be given to a newcomer once its owner is gone, and Bullet's arrays, whose
    // order the solver follows, would then depend on the heap's history.
    using BodyKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    static BodyKey key_of(const Rigidbody& body);
    std::map<std::uint64_t, Mirror> mirrors_;  // by the entry's serial
    std::map<BodyKey, Moving> moving_;
};

}  // namespace lf
