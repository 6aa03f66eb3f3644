// NavMeshAgent: a walker that moves its object along paths on the world's navigation mesh,
// with acceleration, top speed, braking into the destination and turning toward its travel.
// Paths are planned at once when a destination is set. Each update works out how far along its
// corners the agent wants to go next; the scene's crowd makes that move at the start of the next
// frame, keeping agents apart and steering them around each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"

namespace lf {

class Navigation;
class TypeRegistry;

class NavMeshAgent final : public Behaviour {
  public:
    ~NavMeshAgent() override;

    float speed = 3.5f;            // top speed, units per second
    float acceleration = 8.0f;     // units per second squared, speeding up and braking
    float angular_speed = 120.0f;  // degrees per second when turning toward the travel
    float stopping_distance = 0.0f;
    // The agent's size: how far others keep from it; the mesh is built for the largest agent.
    float radius = 0.5f;
    float height = 2.0f;
    bool update_rotation = true;

    // Plans a path from where the agent stands to `target` now. False (and no path: the agent
    // stays where it is) when the agent is disabled, there is no mesh, or the target cannot be
    // reached in full.
    bool set_destination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    void reset_path();

    // A stopped agent keeps its path but does not move; resume() goes on along it.
    bool is_stopped() const { return stopped_; }
    void set_stopped(bool stopped);
    void stop() { set_stopped(true); }
    void resume() { set_stopped(false); }

    bool has_path() const { return next_corner_ < path_.corners.size(); }
    // Distance along the path still to walk; 0 with no path or once arrived.
    float remaining_distance() const;
    glm::vec3 velocity() const { return velocity_; }
    // The path's corners still ahead, the next one first.
    std::vector<glm::vec3> corners_ahead() const;

    // Moves the agent to the mesh point nearest `position` and drops its path; false (nothing
    // moves) when no mesh is near.
    bool warp(const glm::vec3& position);

    void update() override;
    void on_disable() override;

    template <class V>
    static void fields(V& v) {
        v("speed", &NavMeshAgent::speed);
        v("acceleration", &NavMeshAgent::acceleration);
        v("angular_speed", &NavMeshAgent::angular_speed);
        v("stopping_distance", &NavMeshAgent::stopping_distance);
        v("radius", &NavMeshAgent::radius);
        v("height", &NavMeshAgent::height);
        v("update_rotation", &NavMeshAgent::update_rotation);
        v("is_stopped", &NavMeshAgent::stopped_);
    }
    template <class V>
    static void operations(V& v) {
        v.op("stop", &NavMeshAgent::stop);
        v.op("resume", &NavMeshAgent::resume);
        v.op("reset_path", &NavMeshAgent::reset_path);
    }

  private:
    friend class Navigation;

    Navigation& navigation();
    // The crowd is about to move everyone: a stopped agent stands still in that move.
    void before_crowd_moves();
    // Joins the scene's crowd where the agent stands; false when it cannot (no crowd, full).
    bool join_crowd();
    void leave_crowd();
    // Takes the place the crowd moved the agent to, and the corners that move passed.
    void follow_crowd();
    bool plan(const glm::vec3& from);
    void clear_path();
    void place(const glm::vec3& position);
    void turn_toward(const glm::vec3& direction, float dt);

    Navigation* navigation_ = nullptr;  // the world's service; it outlives every component
    std::uint64_t mesh_generation_ = 0;
    NavPath path_;
    std::vector<float> length_after_;  // path length from each corner to the end
    std::size_t next_corner_ = 0;
    glm::vec3 position_{0.0f};  // where the agent last put its object
    glm::vec3 destination_{0.0f};
    bool has_destination_ = false;
    bool stopped_ = false;
    float current_speed_ = 0.0f;
    glm::vec3 velocity_{0.0f};

    int crowd_slot_ = -1;
    std::uint64_t crowd_generation_ = 0;
    float crowd_speed_ = -1.0f;     // the top speed the crowd was last told
    glm::vec3 aimed_at_{0.0f};      // where the wanted move ends
    std::size_t aimed_corner_ = 0;  // the next corner once there
};

void register_navigation_types(TypeRegistry& registry);

}  // namespace lf
