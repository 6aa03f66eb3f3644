#include "engine/navigation/crowd.h"

#include <algorithm>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/navigation/nav_mesh.h"

namespace lf {

namespace {

// Where an agent joining the crowd is looked for on the mesh (half extents).
constexpr glm::vec3 placement_extents{4.0f, 3.0f, 4.0f};
// The crowd's own acceleration limit is kept out of the way: agents ramp their speed
// themselves, so a change of course by avoidance may be abrupt but never slower than asked.
constexpr float free_acceleration = 1000.0f;

// Whether an agent steers round the others (obstacle avoidance) is chosen before each move from
// the ones it had near in the last and the velocities all of them want now. Only a neighbour on
// a collision course matters: one walking alongside, or away, needs no steering round, and
// separation keeps them apart. With one or two that matter it steers round them, sampling
// finely (it must find its way past one standing in a corridor); with none it follows its
// wanted velocity exactly; in a throng (more that matter, or more than a few around) steering
// would cost every move per neighbour and find no gap, so it leaves the spacing to separation.
constexpr int throng_size = 3;
// A neighbour matters when, both keeping their wanted velocities, they would come this close
// (in their two radii) within the look-ahead.
constexpr float course_margin = 1.25f;
constexpr float look_ahead_seconds = 2.5f;
// How far an agent looks for neighbours: out to its sight, nearer in a press, where the nearest
// are all there is to mind and every one more in sight costs every move (DetourCrowd's
// neighbour search, separation and collision loops all grow with what is in sight).
constexpr float sight_in_radii = 4.0f;
constexpr float touch_in_radii = 2.5f;
constexpr int pressed = 2;  // neighbours in sight
constexpr int roomy = 1;
// Avoidance sampling: fine with one other in sight, coarse in a press, where a steer round
// the one that matters needs no fine aim (separation and the others in sight move it again).
constexpr unsigned char fine_sampling = 0;
constexpr unsigned char coarse_sampling = 1;
// In a press of a large crowd an agent steers round on every other move only, half the agents
// on even moves and half on odd ones (by slot), so the press costs half the sampling and each
// move as much as the next: the way round changes little in one move, and separation and the
// crowd's collision resolution keep them apart on every move. A small crowd steers on every
// move: there it costs little.
constexpr int pressed_steering_period = 2;
constexpr int large_crowd = 64;

const float* wanted_velocity(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY ? agent.targetPos : agent.vel;
}

bool on_collision_course(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    const float* va = wanted_velocity(a);
    const float* vb = wanted_velocity(b);
    const float px = b.npos[0] - a.npos[0];
    const float pz = b.npos[2] - a.npos[2];
    const float vx = vb[0] - va[0];
    const float vz = vb[2] - va[2];
    // Walking alongside or apart: nothing to steer round (separation keeps them apart).
    const float closing = -(px * vx + pz * vz);
    if (closing <= 0.0f) return false;
    const float t = std::min(closing / (vx * vx + vz * vz), look_ahead_seconds);
    const float cx = px + vx * t;
    const float cz = pz + vz * t;
    const float reach = (a.params.radius + b.params.radius) * course_margin;
    return cx * cx + cz * cz < reach * reach;
}

// DetourCrowd numbers an agent's neighbours by their place among the occupied slots at its last
// move (which agents joining or leaving since may have shifted: then this guess is off for one
// move).
bool steers(dtCrowd& crowd, const dtCrowdAgent& agent, const std::vector<int>& occupied) {
    if (agent.nneis == 0 || agent.nneis > throng_size) return false;
    int mattering = 0;
    for (int j = 0; j < agent.nneis; ++j) {
        const auto place = static_cast<std::size_t>(agent.neis[j].idx);
        if (place >= occupied.size()) continue;
        if (on_collision_course(agent, *crowd.getAgent(occupied[place]))) ++mattering;
    }
    return mattering > 0 && mattering < throng_size;
}

dtCrowdAgentParams params_of(const Crowd::Body& body, bool avoid) {
    dtCrowdAgentParams p{};
    p.radius = body.radius;
    p.height = body.height;
    p.maxAcceleration = free_acceleration;
    p.maxSpeed = body.max_speed > 0.0f ? body.max_speed : 0.0f;
    p.collisionQueryRange = body.radius * sight_in_radii;
    p.pathOptimizationRange = body.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.updateFlags = DT_CROWD_SEPARATION | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = fine_sampling;
    p.userData = body.owner;
    return p;
}

}  // namespace

void CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

std::unique_ptr<dtCrowd, CrowdDeleter> Crowd::make(const NavMesh& mesh, int capacity) {
    std::unique_ptr<dtCrowd, CrowdDeleter> made(dtAllocCrowd());
    // Its neighbour grid has cells of three largest radii: the mesh's agent is the largest (a
    // larger one makes a new mesh, and a new crowd).
    const float largest_radius = std::max(mesh.agent_radius(), 0.1f) * 2.0f;
    // DetourCrowd reads the mesh through a non-const pointer but never changes it.
    if (!made ||
        !made->init(capacity, largest_radius, const_cast<dtNavMesh*>(mesh.detour_mesh()))) {
        return nullptr;
    }
    // Two rings of seven directions, refined once: the coarsest sampling of the velocities
    // around the wanted one with which an agent still finds its way past another standing in a
    // corridor (five directions, or no refinement, leave it stuck), at half the cost of three
    // rings refined twice. In a press one ring, unrefined: a quarter of the samples.
    dtObstacleAvoidanceParams avoidance = *made->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    made->setObstacleAvoidanceParams(fine_sampling, &avoidance);
    avoidance.adaptiveRings = 1;
    avoidance.adaptiveDepth = 1;
    made->setObstacleAvoidanceParams(coarse_sampling, &avoidance);
    return made;
}

std::unique_ptr<Crowd> Crowd::create(const NavMesh& mesh) {
    std::unique_ptr<Crowd> crowd(new Crowd(mesh));
    crowd->crowd_ = make(mesh, first_capacity);
    if (!crowd->crowd_) return nullptr;
    crowd->capacity_ = first_capacity;
    return crowd;
}

bool Crowd::grow() {
    if (capacity_ >= largest_capacity) return false;
    const int capacity = std::min(capacity_ * 2, largest_capacity);
    auto larger = make(mesh_, capacity);
    if (!larger) return false;
    // DetourCrowd gives the first free slot: filling the new one in order, with stand-ins for
    // the free slots, keeps every agent's slot.
    std::vector<int> stand_ins;
    for (int slot = 0; slot < capacity_; ++slot) {
        const dtCrowdAgent* agent = crowd_->getAgent(slot);
        if (!agent->active) {
            const dtCrowdAgentParams p = params_of({}, false);
            stand_ins.push_back(larger->addAgent(agent->npos, &p));
            continue;
        }
        larger->addAgent(agent->npos, &agent->params);
        dtCrowdAgent* moved = larger->getEditableAgent(slot);
        for (int i = 0; i < 3; ++i) {
            moved->vel[i] = agent->vel[i];
            moved->dvel[i] = agent->dvel[i];
            moved->nvel[i] = agent->nvel[i];
        }
        moved->desiredSpeed = agent->desiredSpeed;
        moved->nneis = agent->nneis;
        std::copy(agent->neis, agent->neis + agent->nneis, moved->neis);
        if (agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            larger->requestMoveVelocity(slot, agent->targetPos);
    }
    for (int slot : stand_ins) larger->removeAgent(slot);
    crowd_ = std::move(larger);
    capacity_ = capacity;
    return true;
}

int Crowd::add(const glm::vec3& position, const Body& body) {
    if (size() == capacity_ && !grow()) return -1;
    // Placed here rather than by DetourCrowd, whose search reaches only as far as the agents
    // are large.
    const auto on_mesh = mesh_.nearest_point(position, placement_extents);
    if (!on_mesh) return -1;
    const dtCrowdAgentParams p = params_of(body, false);
    const int slot = crowd_->addAgent(&on_mesh->x, &p);
    if (slot < 0) return -1;
    // An agent placed off the mesh is added but cannot walk: refuse it.
    if (crowd_->getAgent(slot)->state != DT_CROWDAGENT_STATE_WALKING) {
        crowd_->removeAgent(slot);
        return -1;
    }
    occupied_.insert(std::lower_bound(occupied_.begin(), occupied_.end(), slot), slot);
    return slot;
}

void Crowd::remove(int slot) {
    const auto it = std::lower_bound(occupied_.begin(), occupied_.end(), slot);
    if (it == occupied_.end() || *it != slot) return;
    occupied_.erase(it);
    crowd_->removeAgent(slot);
}

void Crowd::set_body(int slot, const Body& body) {
    const dtCrowdAgentParams& was = crowd_->getAgent(slot)->params;
    dtCrowdAgentParams p = params_of(body, was.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
    p.obstacleAvoidanceType = was.obstacleAvoidanceType;
    p.collisionQueryRange = std::clamp(was.collisionQueryRange, body.radius * touch_in_radii,
                                       body.radius * sight_in_radii);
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
    for (int i : occupied_) {
        const dtCrowdAgent* agent = crowd_->getAgent(i);
        const bool steering_move =
            size() <= large_crowd || agent->nneis < pressed ||
            (moves_ + static_cast<unsigned>(i)) % pressed_steering_period == 0;
        const bool avoid = steering_move && steers(*crowd_, *agent, occupied_);
        const bool avoiding = agent->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE;
        const float radius = agent->params.radius;
        float range = agent->params.collisionQueryRange;
        if (agent->nneis >= pressed) range = std::max(range * 0.8f, radius * touch_in_radii);
        if (agent->nneis <= roomy) range = std::min(range * 1.25f, radius * sight_in_radii);
        const unsigned char sampling = agent->nneis >= pressed ? coarse_sampling : fine_sampling;
        if (avoid != avoiding || range != agent->params.collisionQueryRange ||
            sampling != agent->params.obstacleAvoidanceType) {
            dtCrowdAgentParams p = agent->params;
            p.updateFlags = DT_CROWD_SEPARATION | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
            p.collisionQueryRange = range;
            p.obstacleAvoidanceType = sampling;
            crowd_->updateAgentParameters(i, &p);
        }
    }
    crowd_->update(dt, nullptr);
    ++moves_;
}

void* Crowd::owner_of(int slot) const {
    const dtCrowdAgent* agent = crowd_->getAgent(slot);
    return agent->active ? agent->params.userData : nullptr;
}

}  // namespace lf
