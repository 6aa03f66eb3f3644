// Crowd: the agents of one navigation mesh moved together by DetourCrowd, so that they keep
// apart (separation, collision resolution) and steer around each other (obstacle avoidance).
// Agents give it the velocity they want each frame; the crowd moves them once per frame, on the
// mesh. It knows nothing of components: NavMeshAgent owns its slot.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

class dtCrowd;

namespace lf {

class NavMesh;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
};

class Crowd {
  public:
    static constexpr int capacity = 512;

    // Null when DetourCrowd cannot take the mesh.
    static std::unique_ptr<Crowd> create(const NavMesh& mesh);

    struct Body {
        float radius = 0.5f;
        float height = 2.0f;
        float max_speed = 3.5f;
        void* owner = nullptr;
    };
    // A slot at the mesh point nearest `position`; -1 when the crowd is full or no mesh is near.
    int add(const glm::vec3& position, const Body& body);
    void remove(int slot);
    void set_body(int slot, const Body& body);

    // The velocity wanted for the next move; a halt also stops the slot's current velocity.
    void want_velocity(int slot, const glm::vec3& velocity);
    void halt(int slot);

    glm::vec3 position(int slot) const;
    glm::vec3 velocity(int slot) const;

    // Moves every slot by `dt` seconds. Obstacle avoidance is turned on for the slots that had
    // others near them in the last move: alone, an agent follows its wanted velocity exactly.
    void update(float dt);

    // Calls `visit(owner)` for every occupied slot.
    template <class F>
    void each_owner(F&& visit) const;

  private:
    Crowd() = default;
    void* owner_of(int slot) const;
    int slot_count() const;

    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
};

template <class F>
void Crowd::each_owner(F&& visit) const {
    for (int i = 0; i < slot_count(); ++i) {
        if (void* owner = owner_of(i)) visit(owner);
    }
}

}  // namespace lf
