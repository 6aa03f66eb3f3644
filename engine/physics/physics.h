// Physics: the world service behind colliders, rigid bodies and the character capsule. It owns
// a Bullet collision world (broadphase, contact tests, sweeps), answers ray casts, line casts
// and overlap spheres, delivers trigger enter/stay/exit and clicks, and moves the bodies once
// per physics step (after fixed_update). Bullet stays inside the .cpp files.
//
// Trigger rule: a trigger pair needs a body on at least one side (a collider on or below an
// object with a Rigidbody or CharacterController); two pieces of level geometry never trigger
// each other, so a zone resting on the floor stays quiet. Colliders of one body do not pair.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"

namespace lf {

class Collider;
class Rigidbody;
class CharacterController;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // of the surface, pointing back toward the ray
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// Whether a query sees trigger volumes (by default it does, as the player's trigger capsule
// must be seen by the rocket gunners' aim).
enum class QueryTriggers { hit, ignore };

class Physics final : public WorldService {
  public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The nearest collider along the ray within max_distance (a surface just beyond it is
    // not hit). A zero direction or a ray starting inside a collider hits nothing there.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance = infinity,
                                      LayerMask mask = LayerMask::default_raycast(),
                                      QueryTriggers triggers = QueryTriggers::hit);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                        float max_distance = infinity,
                                        LayerMask mask = LayerMask::default_raycast(),
                                        QueryTriggers triggers = QueryTriggers::hit);
    // The first collider on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(const glm::vec3& from, const glm::vec3& to,
                                       LayerMask mask = LayerMask::default_raycast(),
                                       QueryTriggers triggers = QueryTriggers::hit);
    // Every collider touching the sphere, one entry per collider, in the order they came to
    // the world.
    std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius,
                                          LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::hit);

    // A click or tap along the ray: on_click() on the active-and-enabled behaviours of the hit
    // collider's object. True when a collider was hit.
    bool dispatch_click(const glm::vec3& origin, const glm::vec3& direction,
                        float max_distance = infinity);

    // Brings every collider to its object's current pose. Queries do it themselves once per
    // frame and per physics step; code that moves colliders and queries again within the same
    // frame calls this in between.
    void sync_transforms();
    // One physics step; the world runs it after fixed_update.
    void step();

    std::size_t collider_count() const;
    bool is_sleeping(const Rigidbody& body) const;
    // The point of the collider nearest `point` (where a blast's push lands); `point` itself
    // for a collider the physics does not hold.
    glm::vec3 closest_point(const Collider& collider, const glm::vec3& point);

    struct State;  // Bullet objects and the registered colliders and bodies

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    void add(Collider& collider);
    // Without `notify` (teardown) no exit callbacks run.
    void remove(Collider& collider, bool notify);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    glm::vec3 move_character(CharacterController& character, const glm::vec3& motion);

    void sync_for_query();

    World& world_;
    std::unique_ptr<State> state_;
    std::pair<std::uint64_t, double> query_stamp_{~std::uint64_t{0}, -1.0};
};

}  // namespace lf
