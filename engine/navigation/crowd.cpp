#include "engine/navigation/crowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/navigation/nav_mesh.h"

namespace lf {

namespace {

// Agents larger than this still move, but see their neighbours only within it.
constexpr float largest_radius = 2.0f;
// The crowd's own acceleration limit is kept out of the way: agents ramp their speed
// themselves, so a change of course by avoidance may be abrupt but never slower than asked.
constexpr float free_acceleration = 1000.0f;

dtCrowdAgentParams params_of(const Crowd::Body& body, bool avoid) {
    dtCrowdAgentParams p{};
    p.radius = body.radius;
    p.height = body.height;
    p.maxAcceleration = free_acceleration;
    p.maxSpeed = body.max_speed > 0.0f ? body.max_speed : 0.0f;
    p.collisionQueryRange = body.radius * 5.0f;
    p.pathOptimizationRange = body.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_SEPARATION | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = body.owner;
    return p;
}

}  // namespace

void CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

std::unique_ptr<Crowd> Crowd::create(const NavMesh& mesh) {
    std::unique_ptr<Crowd> crowd(new Crowd());
    crowd->crowd_.reset(dtAllocCrowd());
    // DetourCrowd reads the mesh through a non-const pointer but never changes it.
    if (!crowd->crowd_ || !crowd->crowd_->init(capacity, largest_radius,
                                               const_cast<dtNavMesh*>(mesh.detour_mesh()))) {
        return nullptr;
    }
    // Two rings of seven directions, refined once: the coarsest sampling of the velocities
    // around the wanted one with which an agent still finds its way past another standing in a
    // corridor (five directions, or no refinement, leave it stuck), at half the cost of three
    // rings refined twice.
    dtObstacleAvoidanceParams avoidance = *crowd->crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->crowd_->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

int Crowd::add(const glm::vec3& position, const Body& body) {
    const dtCrowdAgentParams p = params_of(body, false);
    const int slot = crowd_->addAgent(&position.x, &p);
    if (slot < 0) return -1;
    // An agent placed off the mesh is added but cannot walk: refuse it.
    if (crowd_->getAgent(slot)->state != DT_CROWDAGENT_STATE_WALKING) {
        crowd_->removeAgent(slot);
        return -1;
    }
    return slot;
}

void Crowd::remove(int slot) {
    crowd_->removeAgent(slot);
}

void Crowd::set_body(int slot, const Body& body) {
    const dtCrowdAgent* agent = crowd_->getAgent(slot);
    const bool avoid = agent->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE;
    const dtCrowdAgentParams p = params_of(body, avoid);
    crowd_->updateAgentParameters(slot, &p);
}

void Crowd::want_velocity(int slot, const glm::vec3& velocity) {
    crowd_->requestMoveVelocity(slot, &velocity.x);
}

void Crowd::halt(int slot) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(slot, zero);
    dtCrowdAgent* agent = crowd_->getEditableAgent(slot);
    for (int i = 0; i < 3; ++i) agent->vel[i] = agent->nvel[i] = agent->dvel[i] = 0.0f;
}

glm::vec3 Crowd::position(int slot) const {
    const float* p = crowd_->getAgent(slot)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 Crowd::velocity(int slot) const {
    const float* v = crowd_->getAgent(slot)->vel;
    return {v[0], v[1], v[2]};
}

void Crowd::update(float dt) {
    for (int i = 0; i < slot_count(); ++i) {
        const dtCrowdAgent* agent = crowd_->getAgent(i);
        if (!agent->active) continue;
        const bool avoiding = agent->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE;
        const bool crowded = agent->nneis > 0;
        if (avoiding != crowded) {
            dtCrowdAgentParams p = agent->params;
            p.updateFlags = DT_CROWD_SEPARATION | (crowded ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
            crowd_->updateAgentParameters(i, &p);
        }
    }
    crowd_->update(dt, nullptr);
}

void* Crowd::owner_of(int slot) const {
    const dtCrowdAgent* agent = crowd_->getAgent(slot);
    return agent->active ? agent->params.userData : nullptr;
}

int Crowd::slot_count() const {
    return crowd_->getAgentCount();
}

}  // namespace lf
