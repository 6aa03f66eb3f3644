#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/register.h"

namespace lf {

namespace {

// A destination this close to the planned one keeps the path: callers that set it every frame
// (a runner following a moving point) do not re-plan for nothing.
constexpr float same_destination = 0.1f;
// Moved across the ground by someone else (a script, a teleport, a push) by more than this:
// re-plan from there. Height is left out, so a body settling on the floor does not re-plan.
constexpr float moved_elsewhere = 0.01f;

float flat_distance_squared(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float distance_squared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Within this of the path's end the agent has arrived and stands exactly on it.
constexpr float arrived = 0.01f;
// A crowd move that ended this close to where it was aimed counts as made in full.
constexpr float made_in_full = 0.05f;

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    leave_crowd();
}

bool NavMeshAgent::join_crowd() {
    Navigation& nav = navigation();
    if (crowd_slot_ >= 0 && crowd_generation_ == nav.generation()) return true;
    crowd_slot_ = -1;
    Crowd* crowd = nav.crowd();
    if (!crowd) return false;
    crowd_generation_ = nav.generation();
    crowd_speed_ = std::max(speed, 0.0f);
    crowd_slot_ = crowd->add(position_, {radius, height, crowd_speed_, this});
    return crowd_slot_ >= 0;
}

void NavMeshAgent::leave_crowd() {
    if (crowd_slot_ < 0 || !navigation_) return;
    if (crowd_generation_ == navigation_->generation()) {
        if (Crowd* crowd = navigation_->crowd()) crowd->remove(crowd_slot_);
    }
    crowd_slot_ = -1;
}

void NavMeshAgent::before_crowd_moves() {
    if (stopped_ && crowd_slot_ >= 0) navigation().crowd()->halt(crowd_slot_);
}

void NavMeshAgent::follow_crowd() {
    Crowd& crowd = *navigation().crowd();
    const glm::vec3 at = crowd.position(crowd_slot_);
    if (!has_path()) {
        // Standing: only a push by another agent moves it, not the mesh's height under it.
        if (flat_distance_squared(at, position_) > 1e-8f) place(at);
        return;
    }
    if (at != position_) place(at);
    if (flat_distance_squared(at, aimed_at_) <= made_in_full * made_in_full) {
        next_corner_ = std::max(next_corner_, aimed_corner_);
    }
    // Pushed or steered off the planned line: a corner it came near still counts as passed.
    while (next_corner_ + 1 < path_.corners.size() &&
           flat_distance_squared(at, path_.corners[next_corner_]) <= radius * radius) {
        ++next_corner_;
    }
}

Navigation& NavMeshAgent::navigation() {
    if (!navigation_) navigation_ = &world().service<Navigation>();
    return *navigation_;
}

bool NavMeshAgent::set_destination(const glm::vec3& target) {
    if (!is_active_and_enabled()) return false;
    if (has_path() &&
        distance_squared(target, destination_) < same_destination * same_destination &&
        mesh_generation_ == navigation().generation()) {
        return true;
    }
    destination_ = target;
    has_destination_ = plan(transform().position());
    return has_destination_;
}

void NavMeshAgent::reset_path() {
    has_destination_ = false;
    clear_path();
}

void NavMeshAgent::set_stopped(bool stopped) {
    // Only the flag: the agent halts when it moves next while stopped, so a stop and a resume
    // within one frame (as a soldier does each frame while it relocates) keep it going.
    stopped_ = stopped;
}

float NavMeshAgent::remaining_distance() const {
    if (!has_path()) return 0.0f;
    return glm::distance(position_, path_.corners[next_corner_]) + length_after_[next_corner_];
}

std::vector<glm::vec3> NavMeshAgent::corners_ahead() const {
    if (!has_path()) return {};
    return {path_.corners.begin() + static_cast<std::ptrdiff_t>(next_corner_), path_.corners.end()};
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    const NavMesh* mesh = navigation().mesh();
    const auto on_mesh = mesh ? mesh->nearest_point(position) : std::nullopt;
    if (!on_mesh) return false;
    reset_path();
    current_speed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
    leave_crowd();
    place(*on_mesh);
    return true;
}

void NavMeshAgent::on_disable() {
    current_speed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
    leave_crowd();
}

void NavMeshAgent::clear_path() {
    path_.corners.clear();
    length_after_.clear();
    next_corner_ = 0;
}

void NavMeshAgent::place(const glm::vec3& position) {
    position_ = position;
    transform().set_position(position);
}

bool NavMeshAgent::plan(const glm::vec3& from) {
    clear_path();
    Navigation& nav = navigation();
    const NavMesh* mesh = nav.mesh();
    mesh_generation_ = nav.generation();
    if (!mesh) return false;
    const NavMesh::PathResult result = mesh->find_path(from, destination_, path_);
    if (result == NavMesh::PathResult::query_failed) {
        world().log().error("Navigation: path query failed in scene \"" + world().scene_name() +
                            "\" for agent \"" + game_object().name() + "\"");
    }
    if (result != NavMesh::PathResult::found) {
        clear_path();
        return false;
    }
    const std::size_t count = path_.corners.size();
    length_after_.assign(count, 0.0f);
    for (std::size_t i = count - 1; i-- > 0;) {
        length_after_[i] =
            length_after_[i + 1] + glm::distance(path_.corners[i], path_.corners[i + 1]);
    }
    // The path starts at the mesh point under the agent; stand on it.
    if (flat_distance_squared(path_.corners.front(), position_) > arrived * arrived) leave_crowd();
    place(path_.corners.front());
    next_corner_ = 1;
    aimed_corner_ = 1;
    aimed_at_ = path_.corners.front();
    return true;
}

void NavMeshAgent::turn_toward(const glm::vec3& direction, float dt) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f) return;
    const glm::vec3 forward = transform().forward();
    const float have = std::atan2(forward.x, forward.z);
    const float want = std::atan2(direction.x, direction.z);
    float turn = std::remainder(want - have, 2.0f * glm::pi<float>());
    const float limit = glm::radians(angular_speed) * dt;
    turn = std::clamp(turn, -limit, limit);
    transform().set_rotation(glm::angleAxis(have + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void NavMeshAgent::update() {
    Navigation& nav = navigation();
    nav.mesh();  // brings a stale mesh up to date, so the generation below is current
    nav.fit_agent(radius, height);
    if (has_destination_ && mesh_generation_ != nav.generation()) {
        has_destination_ = plan(transform().position());  // the mesh changed under the path
    }
    const glm::vec3 here = transform().position();
    if (flat_distance_squared(here, position_) > moved_elsewhere * moved_elsewhere) {
        // Put somewhere by someone else: join the crowd there and plan from there.
        leave_crowd();
        position_ = here;
        if (has_destination_) has_destination_ = plan(here);
    } else if (crowd_slot_ >= 0 && crowd_generation_ == nav.generation()) {
        follow_crowd();
    }
    const bool in_crowd = join_crowd();
    Crowd* crowd = in_crowd ? nav.crowd() : nullptr;
    const auto stand = [&] {
        velocity_ = glm::vec3(0.0f);
        if (crowd) crowd->want_velocity(crowd_slot_, velocity_);
    };
    if (crowd && crowd_speed_ != std::max(speed, 0.0f)) {
        crowd_speed_ = std::max(speed, 0.0f);
        crowd->set_body(crowd_slot_, {radius, height, crowd_speed_, this});
    }
    if (!has_path()) return stand();
    const float dt = static_cast<float>(world().delta_time());
    if (stopped_) {
        current_speed_ = 0.0f;
        return stand();
    }
    if (dt <= 0.0f) return stand();

    if (remaining_distance() <= arrived) {
        // Arrived: stand exactly on the end, the path done.
        place(path_.corners.back());
        current_speed_ = 0.0f;
        clear_path();
        if (crowd) {
            leave_crowd();
            join_crowd();
        }
        return stand();
    }
    const float left = remaining_distance() - stopping_distance;
    if (left <= 0.0f) {
        current_speed_ = 0.0f;
        return stand();
    }
    const float top = std::max(speed, 0.0f);
    const float rate = std::max(acceleration, 0.0f) * dt;
    current_speed_ = current_speed_ > top ? std::max(top, current_speed_ - rate)
                                          : std::min(top, current_speed_ + rate);
    // Brake so as to come to rest at the end rather than overshoot it.
    current_speed_ =
        std::min(current_speed_, std::sqrt(2.0f * std::max(acceleration, 0.0f) * left));
    float step = std::min(current_speed_ * dt, left);
    if (step <= 0.0f) return stand();

    // Where this frame's share of the path ends, walking its corners.
    glm::vec3 at = position_;
    std::size_t corner = next_corner_;
    while (step > 0.0f && corner < path_.corners.size()) {
        const glm::vec3 to_corner = path_.corners[corner] - at;
        const float span = glm::length(to_corner);
        if (span <= step) {
            at = path_.corners[corner];
            step -= span;
            ++corner;
        } else {
            at += to_corner * (step / span);
            step = 0.0f;
        }
    }
    velocity_ = (at - position_) / dt;
    if (update_rotation) turn_toward(velocity_, dt);
    if (crowd) {
        aimed_at_ = at;
        aimed_corner_ = corner;
        crowd->want_velocity(crowd_slot_, velocity_);
        return;
    }
    // No crowd to walk in (it is full): walk alone.
    place(at);
    next_corner_ = corner;
    if (!has_path()) {
        current_speed_ = 0.0f;
        clear_path();
    }
}

void register_navigation_types(TypeRegistry& registry) {
    register_type<NavMeshAgent>(registry, "NavMeshAgent");
}

}  // namespace lf
