// Crowd: the agents of one navigation mesh moved together by DetourCrowd, so that they keep
// apart (separation, collision resolution) and steer around each other (obstacle avoidance).
// Agents give it the velocity they want each frame; the crowd moves them once per frame, on the
// mesh. It knows nothing of components: NavMeshAgent owns its slot.
// DetourCrowd walks all its slots in every move, taken or not, so the crowd starts small and
// doubles when full (the agents keep their slots, places and velocities).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class dtCrowd;

namespace lf {

class NavMesh;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
};

class Crowd {
  public:
    static constexpr int first_capacity = 64;
    static constexpr int largest_capacity = 4096;

    // Null when DetourCrowd cannot take the mesh.
    static std::unique_ptr<Crowd> create(const NavMesh& mesh);

    struct Body {
        float radius = 0.5f;
        float height = 2.0f;
        float max_speed = 3.5f;
        void* owner = nullptr;
    };
    // A slot at the mesh point nearest `position`; -1 when largest_capacity agents walk already
    // or no mesh is near.
    int add(const glm::vec3& position, const Body& body);
    void remove(int slot);
    void set_body(int slot, const Body& body);

    // The velocity wanted for the next move; a halt also stops the slot's current velocity.
    void want_velocity(int slot, const glm::vec3& velocity);
    void halt(int slot);

    glm::vec3 position(int slot) const;
    glm::vec3 velocity(int slot) const;

    // Moves every slot by `dt` seconds. Obstacle avoidance is turned on for the slots that had
    // one or two others near them on a collision course in the last move, on every other move
    // for those in a press (crowd.cpp).
    void update(float dt);

    // Calls `visit(owner)` for every occupied slot, in slot order.
    template <class F>
    void each_owner(F&& visit) const;

    int size() const { return static_cast<int>(occupied_.size()); }
    int capacity() const { return capacity_; }

  private:
    explicit Crowd(const NavMesh& mesh) : mesh_(mesh) {}
    static std::unique_ptr<dtCrowd, CrowdDeleter> make(const NavMesh& mesh, int capacity);
    bool grow();
    void* owner_of(int slot) const;

    const NavMesh& mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    std::vector<int> occupied_;  // sorted
    unsigned moves_ = 0;         // updates so far: staggers the steering of pressed agents
};

template <class F>
void Crowd::each_owner(F&& visit) const {
    for (int slot : occupied_) visit(owner_of(slot));
}

}  // namespace lf
