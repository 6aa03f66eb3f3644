// Physics::State: what the physics service keeps behind its interface: the Bullet collision
// world, one entry per registered collider, the moving bodies and their dynamics, the cached world
// poses of the objects that carry colliders, and the trigger pairs overlapping after the last step.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_math.h"

namespace lf {

// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms, megabytes
// allocated and threaded at every world's start; a scene here meets a few dozen at once, and past
// its pool Bullet takes from the heap.
inline std::unique_ptr<btDefaultCollisionConfiguration> make_collision_configuration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

class Dynamics;
class GameObject;
class Transform;

struct Physics::State {
    // An object on the way from a collider up to its root, with its pose as last seen.
    struct Node {
        const Transform* transform = nullptr;
        const GameObject* parent_object = nullptr;
        int parent = -1;  // index in nodes, always before this one
        glm::vec3 local_position{0.0f};
        glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 local_scale{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool changed = true;
    };

    struct Entry;

    // A Rigidbody or CharacterController, and the object its colliders hang on or below.
    struct Body {
        GameObject* object = nullptr;
        Rigidbody* rigidbody = nullptr;
        CharacterController* character = nullptr;
        std::vector<Entry*> entries;  // its colliders, refreshed with the membership
    };

    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t serial = 0;  // order of arrival, for stable results
        std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
        std::unique_ptr<btConvexShape> shape;
        WorldShape world;
        int node = -1;
        Body* body = nullptr;
    };

    struct Pair {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    State();
    ~State();

    Entry* entry_of(const btCollisionObject* object) const {
        return static_cast<Entry*>(object->getUserPointer());
    }
    Entry* entry_of(const Collider& collider) const;
    Body* body_of(const GameObject& object) const;

    // Brings the cached poses and the Bullet objects up to date. `full` also rereads the
    // colliders' own fields (size, radius, ...), which the per-query check leaves to the step.
    void sync(bool full);
    // No collider's object has a new local pose since the last sync.
    bool unchanged() const;
    void rebuild_nodes();
    // Puts the collider at the pose of its object (world position, rotation, per-axis scale).
    void place(Entry& entry, const glm::vec3& position, const glm::quat& rotation,
               const glm::vec3& scale);
    void refresh_bodies();
    // One collider back to its object's pose now, after the physics moved the object.
    void resync(Entry& entry);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration = make_collision_configuration();
    std::unique_ptr<btCollisionDispatcher> dispatcher =
        std::make_unique<btCollisionDispatcher>(configuration.get());
    std::unique_ptr<btNullPairCache> pairs = std::make_unique<btNullPairCache>();
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>(pairs.get());
    std::unique_ptr<btCollisionWorld> bullet =
        std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get());

    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t next_serial = 1;
    std::vector<Node> nodes;
    std::unordered_map<const GameObject*, int> node_of;
    bool nodes_dirty = true;
    bool tree_dirty = false;  // colliders came or changed shape since the tree was balanced
    std::vector<std::unique_ptr<Body>> bodies;
    std::unordered_map<const GameObject*, Body*> body_at;
    bool bodies_dirty = true;
    std::map<PairKey, Pair> overlapping;
    std::vector<const btDbvtNode*> ray_stack;  // kept between rays to spare the allocations
    // Last, so it lets go of the entries' shapes before they go.
    std::unique_ptr<Dynamics> dynamics;
};

enum class TriggerEvent { enter, stay, exit };

// Runs the trigger hook on the active-and-enabled behaviours of `object`, told about `other`.
void notify_trigger(GameObject& object, Collider& other, TriggerEvent event);
// Both sides of a pair that ended; a side whose collider is gone is skipped.
void notify_exit(const Physics::State::Pair& pair);

// The behaviours of an object as handles, so a hook that adds or removes components cannot
// invalidate the walk over them.
std::vector<Ref<Behaviour>> live_behaviours(const GameObject& object);

}  // namespace lf
