// Crowd: the agents of one navigation mesh moved together, so that they keep apart
// (separation, collision resolution) and steer around each other and the walls (obstacle
// avoidance), each move constrained to the mesh's surface. Agents give it the velocity they want
// each frame; the crowd moves them once per frame. It knows nothing of components: NavMeshAgent
// owns its slot.
// The move is the crowd's own, on Detour's queries: agents are binned into a grid and copied in
// its order for the move, so an agent's neighbours lie near it in memory, and each minds only
// its nearest few (crowd.cpp). The same agents given the same wants move the same, bit for bit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/neighbour_grid.h"

class dtLocalBoundary;
class dtObstacleAvoidanceQuery;
class dtQueryFilter;

namespace lf {

struct CrowdDeleter {
    void operator()(dtLocalBoundary* boundary) const;
    void operator()(dtObstacleAvoidanceQuery* query) const;
    void operator()(dtQueryFilter* filter) const;
};

class Crowd {
  public:
    static constexpr int first_capacity = 64;
    static constexpr int largest_capacity = 4096;
    // The neighbours an agent minds (the nearest ones in sight).
    static constexpr int most_neighbours = 6;

    // Null when Detour cannot query the mesh.
    static std::unique_ptr<Crowd> create(const NavMesh& mesh);
    ~Crowd();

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

    // The velocity wanted for the next move (no faster than the body's top speed); a halt also
    // stops the slot's current velocity.
    void want_velocity(int slot, const glm::vec3& velocity);
    void halt(int slot);

    glm::vec3 position(int slot) const;
    glm::vec3 velocity(int slot) const;

    // Moves every slot by `dt` seconds. An agent with one or two neighbours on a collision
    // course steers round them (obstacle avoidance); in a large crowd it looks for its way
    // round on alternate moves and keeps it in between (crowd.cpp).
    void update(float dt);

    // Calls `visit(owner)` for every occupied slot, in slot order.
    template <class F>
    void each_owner(F&& visit) const;

    int size() const { return static_cast<int>(occupied_.size()); }
    // Slots held (they grow, doubling, as agents join).
    int capacity() const { return static_cast<int>(agents_.size()); }

  private:
    // What an agent keeps from move to move, by slot.
    struct Agent {
        glm::vec3 position{0.0f};  // on the mesh
        glm::vec3 velocity{0.0f};  // of the last move
        glm::vec3 wanted{0.0f};    // as its owner asked
        glm::vec3 steered{0.0f};   // the way round the last time it steered round others
        float radius = 0.5f;
        float height = 2.0f;
        float max_speed = 0.0f;
        float range = 2.0f;         // how far it sees neighbours
        std::uint32_t polygon = 0;  // the mesh polygon it stands on
        int seen = 0;               // neighbours in sight at its last move
        bool has_wanted = false;
        bool steering = false;  // steered round others at its last move
        void* owner = nullptr;
    };
    // An agent in the move, in the grid's order: what the passes over its neighbours read.
    struct Moving {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 intent{0.0f};   // the velocity it means to walk at: wanted, or kept
        glm::vec3 desired{0.0f};  // with separation
        float radius = 0.5f;
        float range = 2.0f;
        float desired_speed = 0.0f;
        std::uint32_t polygon = 0;
        int slot = -1;
        bool has_wanted = false;
        bool steering = false;  // steered round others in this move, or keeps on its way round
    };
    struct Neighbours {
        int count = 0;
        int place[most_neighbours];  // in the move's order, nearest first
    };
    // Where an agent stands and how far it sees, packed for the neighbour search.
    struct Spot {
        float x, z, y, half_height, range;
    };

    Crowd() = default;
    bool grow();

    void gather();
    void find_neighbours();
    void steer();
    // The neighbours on a collision course with the agent at `place` (into `course`), when it
    // should steer round them: one or two of them, not in a throng.
    int steers_round(int place, int* course) const;
    bool round_one_standing(const int* course, int course_count) const;
    void plan(int place, const int* course, int course_count, bool coarse);
    // Between steering moves an agent still on a collision course keeps its way round.
    void keep_way_round(int place);
    void integrate(float dt);
    void resolve_collisions();
    void move_on_mesh();

    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query_;
    std::unique_ptr<dtObstacleAvoidanceQuery, CrowdDeleter> avoidance_;
    std::unique_ptr<dtQueryFilter, CrowdDeleter> filter_;                // every polygon walkable
    std::vector<Agent> agents_;                                          // by slot
    std::vector<std::unique_ptr<dtLocalBoundary, CrowdDeleter>> walls_;  // by slot, on first need
    std::vector<int> occupied_;                                          // sorted
    std::vector<int> free_;  // the free slots, a heap with the lowest on top
    unsigned moves_ = 0;     // updates so far: staggers the steering of pressed agents

    // The move's working copies, in the grid's order.
    NeighbourGrid grid_;
    std::vector<glm::vec2> ground_;
    std::vector<Spot> spots_;
    std::vector<Moving> moving_;
    std::vector<Neighbours> near_;
    std::vector<glm::vec3> planned_;  // the desired velocity after avoidance
    std::vector<glm::vec3> next_;     // where each is going in this move
    std::vector<glm::vec3> push_;     // collision resolution's push
};

template <class F>
void Crowd::each_owner(F&& visit) const {
    for (int slot : occupied_) visit(agents_[static_cast<std::size_t>(slot)].owner);
}

}  // namespace lf
