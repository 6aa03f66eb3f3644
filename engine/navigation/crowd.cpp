#include "engine/navigation/crowd.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <glm/geometric.hpp>

namespace lf {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "the crowd keeps polygons as 32 bits");

namespace {

// Where an agent joining the crowd is looked for on the mesh (half extents).
constexpr glm::vec3 placement_extents{4.0f, 3.0f, 4.0f};
// A move's mesh queries (a step along the surface, the walls near an agent) reach a few
// polygons only.
constexpr int query_nodes = 128;
constexpr int most_polygons_crossed = 16;
constexpr int most_walls = 8;
// The acceleration limit is kept out of the way: agents ramp their speed themselves, so a
// change of course by avoidance may be abrupt but never slower than asked.
constexpr float free_acceleration = 1000.0f;
// Separation: each neighbour in sight pushes the desired velocity away from it, harder the
// nearer it is.
constexpr float separation_weight = 2.0f;
// Collision resolution: overlapping agents are pushed apart, each by this share of its half
// of the overlap, in this many rounds.
constexpr float resolve_share = 0.7f;
constexpr int resolve_rounds = 4;
// Walls near an agent are looked up again once it has walked this share of its sight away
// from where they were last looked up.
constexpr float walls_refresh = 0.25f;

// Whether an agent steers round the others (obstacle avoidance) is chosen in each move from
// the neighbours it has and the velocities they all want. Only a neighbour on a collision
// course matters: one walking alongside, or away, needs no steering round, and separation
// keeps them apart. With one or two that matter it steers round them, sampling finely (it must
// find its way past one standing in a corridor); with none it follows its wanted velocity
// exactly; in a throng (more that matter, or more than a few around) steering would cost
// every move per neighbour and find no gap, so it leaves the spacing to separation.
constexpr int throng_size = 3;
// A neighbour matters when, both keeping their wanted velocities, they would come this close
// (in their two radii) within the look-ahead.
constexpr float course_margin = 1.25f;
constexpr float look_ahead_seconds = 2.5f;
// How far an agent looks for neighbours: out to its sight, nearer in a press, where the nearest
// are all there is to mind.
constexpr float sight_in_radii = 4.0f;
constexpr float touch_in_radii = 2.5f;
constexpr int pressed = 2;  // neighbours in sight
constexpr int roomy = 1;
// In a large crowd an agent looks for its way round on every other move only, half the agents
// on even moves and half on odd ones (by slot), so the crowd costs half the sampling and each
// move as much as the next: the way round changes little in one move, so in between it keeps
// the last one, and separation and collision resolution keep them apart on every move. A small
// crowd (every mission's) looks on every move.
constexpr int steering_period = 2;
// There, too, the way round one walking by is sampled coarsely: only one standing in the way
// needs the fine aim. Slower than this counts as standing.
constexpr float standing_speed = 0.1f;
constexpr int large_crowd = 64;

// Avoidance samples velocities in rings of seven directions around the desired one, refined
// round the best. Two rings refined once are the coarsest with which an agent still finds its
// way past another standing in a corridor (five directions, or no refinement, leave it stuck);
// in a press one ring unrefined, a quarter of the samples: separation and the others in sight
// move it again anyway.
constexpr dtObstacleAvoidanceParams sampling(unsigned char rings, unsigned char depth) {
    return {.velBias = 0.4f,
            .weightDesVel = 2.0f,
            .weightCurVel = 0.75f,
            .weightSide = 0.75f,
            .weightToi = 2.5f,
            .horizTime = 2.5f,
            .gridSize = 33,
            .adaptiveDivs = 7,
            .adaptiveRings = rings,
            .adaptiveDepth = depth};
}
constexpr dtObstacleAvoidanceParams fine_sampling = sampling(2, 2);
constexpr dtObstacleAvoidanceParams coarse_sampling = sampling(1, 1);

float flat_length_squared(const glm::vec3& v) {
    return v.x * v.x + v.z * v.z;
}

}  // namespace

void CrowdDeleter::operator()(dtLocalBoundary* boundary) const {
    delete boundary;
}

void CrowdDeleter::operator()(dtObstacleAvoidanceQuery* query) const {
    dtFreeObstacleAvoidanceQuery(query);
}

void CrowdDeleter::operator()(dtQueryFilter* filter) const {
    delete filter;
}

Crowd::~Crowd() = default;

std::unique_ptr<Crowd> Crowd::create(const NavMesh& mesh) {
    std::unique_ptr<Crowd> crowd(new Crowd);
    crowd->query_.reset(dtAllocNavMeshQuery());
    crowd->avoidance_.reset(dtAllocObstacleAvoidanceQuery());
    crowd->filter_.reset(new dtQueryFilter);
    if (!crowd->query_ || !crowd->avoidance_ ||
        dtStatusFailed(crowd->query_->init(mesh.detour_mesh(), query_nodes)) ||
        !crowd->avoidance_->init(most_neighbours, most_walls)) {
        return nullptr;
    }
    crowd->grow();
    return crowd;
}

bool Crowd::grow() {
    if (capacity() >= largest_capacity) return false;
    const int had = capacity();
    const int larger = had == 0 ? first_capacity : std::min(had * 2, largest_capacity);
    agents_.resize(static_cast<std::size_t>(larger));
    walls_.resize(static_cast<std::size_t>(larger));
    for (int slot = had; slot < larger; ++slot) {
        free_.push_back(slot);
        std::push_heap(free_.begin(), free_.end(), std::greater<>());
    }
    return true;
}

int Crowd::add(const glm::vec3& position, const Body& body) {
    if (free_.empty() && !grow()) return -1;
    dtPolyRef polygon = 0;
    glm::vec3 on_mesh(0.0f);
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &placement_extents.x, filter_.get(),
                                               &polygon, &on_mesh.x)) ||
        polygon == 0) {
        return -1;
    }
    // The lowest free slot.
    std::pop_heap(free_.begin(), free_.end(), std::greater<>());
    const int slot = free_.back();
    free_.pop_back();
    Agent& agent = agents_[static_cast<std::size_t>(slot)];
    agent = Agent{};
    agent.position = on_mesh;
    agent.polygon = polygon;
    agent.range = body.radius * sight_in_radii;
    occupied_.insert(std::lower_bound(occupied_.begin(), occupied_.end(), slot), slot);
    if (auto& walls = walls_[static_cast<std::size_t>(slot)]) walls->reset();
    set_body(slot, body);
    return slot;
}

void Crowd::remove(int slot) {
    const auto it = std::lower_bound(occupied_.begin(), occupied_.end(), slot);
    if (it == occupied_.end() || *it != slot) return;
    occupied_.erase(it);
    agents_[static_cast<std::size_t>(slot)] = Agent{};
    free_.push_back(slot);
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

void Crowd::set_body(int slot, const Body& body) {
    Agent& agent = agents_[static_cast<std::size_t>(slot)];
    agent.radius = body.radius;
    agent.height = body.height;
    agent.max_speed = std::max(body.max_speed, 0.0f);
    agent.owner = body.owner;
    agent.range =
        std::clamp(agent.range, body.radius * touch_in_radii, body.radius * sight_in_radii);
}

void Crowd::want_velocity(int slot, const glm::vec3& velocity) {
    Agent& agent = agents_[static_cast<std::size_t>(slot)];
    agent.wanted = velocity;
    agent.has_wanted = true;
}

void Crowd::halt(int slot) {
    Agent& agent = agents_[static_cast<std::size_t>(slot)];
    agent.wanted = agent.velocity = glm::vec3(0.0f);
    agent.has_wanted = true;
}

glm::vec3 Crowd::position(int slot) const {
    return agents_[static_cast<std::size_t>(slot)].position;
}

glm::vec3 Crowd::velocity(int slot) const {
    return agents_[static_cast<std::size_t>(slot)].velocity;
}

void Crowd::update(float dt) {
    gather();
    find_neighbours();
    steer();
    planned_.resize(moving_.size());
    for (std::size_t k = 0; k < moving_.size(); ++k) {
        const int place = static_cast<int>(k);
        const int seen = near_[k].count;
        const bool steering_move =
            moving_.size() <= large_crowd ||
            (moves_ + static_cast<unsigned>(moving_[k].slot)) % steering_period == 0;
        int course[throng_size];
        const int course_count = steers_round(place, course);
        // Between its steering moves an agent still on its way round keeps to it.
        if (steering_move || course_count == 0 || !moving_[k].steering) {
            const bool large = moving_.size() > large_crowd;
            plan(place, course, steering_move ? course_count : 0,
                 seen >= pressed || (large && !round_one_standing(course, course_count)));
        } else {
            keep_way_round(place);
        }
    }
    integrate(dt);
    resolve_collisions();
    move_on_mesh();
    ++moves_;
}

void Crowd::gather() {
    const std::size_t count = occupied_.size();
    ground_.resize(count);
    float farthest_sight = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        Agent& agent = agents_[static_cast<std::size_t>(occupied_[i])];
        if (agent.seen >= pressed)
            agent.range = std::max(agent.range * 0.8f, agent.radius * touch_in_radii);
        if (agent.seen <= roomy)
            agent.range = std::min(agent.range * 1.25f, agent.radius * sight_in_radii);
        farthest_sight = std::max(farthest_sight, agent.range);
        ground_[i] = {agent.position.x, agent.position.z};
    }
    grid_.bin(ground_, farthest_sight);
    const std::vector<int>& order = grid_.order();
    moving_.resize(count);
    spots_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const int slot = occupied_[static_cast<std::size_t>(order[k])];
        const Agent& agent = agents_[static_cast<std::size_t>(slot)];
        Moving& m = moving_[k];
        m.position = agent.position;
        m.velocity = agent.velocity;
        m.radius = agent.radius;
        m.range = agent.range;
        m.polygon = agent.polygon;
        m.slot = slot;
        m.has_wanted = agent.has_wanted;
        m.steering = agent.steering;
        m.intent = agent.has_wanted ? agent.wanted : agent.velocity;
        m.desired = glm::vec3(0.0f);
        m.desired_speed = 0.0f;
        if (agent.has_wanted) {
            m.desired = agent.wanted;
            m.desired_speed = glm::length(agent.wanted);
            if (m.desired_speed > agent.max_speed) {
                m.desired *= agent.max_speed / m.desired_speed;
                m.desired_speed = agent.max_speed;
            }
        }
        spots_[k] = {agent.position.x, agent.position.z, agent.position.y, agent.height * 0.5f,
                     agent.range};
    }
}

void Crowd::find_neighbours() {
    const std::size_t count = spots_.size();
    near_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Spot me = spots_[k];
        Neighbours& found = near_[k];
        found.count = 0;
        float distance[most_neighbours];
        grid_.each_run_near({me.x, me.z}, me.range, [&](int first, int last) {
            for (int j = first; j < last; ++j) {
                // Most in the cells near are out of sight: the distance is looked at first.
                const Spot& other = spots_[static_cast<std::size_t>(j)];
                const float dx = me.x - other.x;
                const float dz = me.z - other.z;
                const float d = dx * dx + dz * dz;
                if (d > me.range * me.range || j == static_cast<int>(k) ||
                    std::abs(me.y - other.y) >= me.half_height + other.half_height) {
                    continue;
                }
                // The nearest most_neighbours, ties by place (runs come in place order).
                if (found.count == most_neighbours && d >= distance[most_neighbours - 1]) continue;
                int at = std::min(found.count, most_neighbours - 1);
                for (; at > 0 && distance[at - 1] > d; --at) {
                    distance[at] = distance[at - 1];
                    found.place[at] = found.place[at - 1];
                }
                distance[at] = d;
                found.place[at] = j;
                found.count = std::min(found.count + 1, most_neighbours);
            }
        });
    }
}

void Crowd::steer() {
    for (std::size_t k = 0; k < moving_.size(); ++k) {
        Moving& agent = moving_[k];
        if (!agent.has_wanted) continue;
        const float reach = agent.range;
        glm::vec3 away(0.0f);
        float pushing = 0.0f;
        const Neighbours& near = near_[k];
        for (int j = 0; j < near.count; ++j) {
            glm::vec3 from =
                agent.position - moving_[static_cast<std::size_t>(near.place[j])].position;
            from.y = 0.0f;
            const float d = flat_length_squared(from);
            if (d < 0.00001f || d > reach * reach) continue;
            const float distance = std::sqrt(d);
            const float closeness = distance / reach;
            away += from * (separation_weight * (1.0f - closeness * closeness) / distance);
            pushing += 1.0f;
        }
        if (pushing > 0.0001f) {
            agent.desired += away * (1.0f / pushing);
            // Pulled back under the wanted speed by the square of the overshoot: a soldier
            // pushed aside by the press slows a little.
            const float have = glm::dot(agent.desired, agent.desired);
            const float speed = agent.desired_speed;
            if (have > speed * speed) agent.desired *= speed * speed / have;
        }
    }
}

bool Crowd::round_one_standing(const int* course, int course_count) const {
    for (int j = 0; j < course_count; ++j) {
        const glm::vec3& intent = moving_[static_cast<std::size_t>(course[j])].intent;
        if (flat_length_squared(intent) < standing_speed * standing_speed) return true;
    }
    return false;
}

int Crowd::steers_round(int place, int* course) const {
    const Neighbours& near = near_[static_cast<std::size_t>(place)];
    if (near.count == 0 || near.count > throng_size) return 0;
    const Moving& a = moving_[static_cast<std::size_t>(place)];
    int mattering = 0;
    for (int j = 0; j < near.count; ++j) {
        const Moving& b = moving_[static_cast<std::size_t>(near.place[j])];
        const float px = b.position.x - a.position.x;
        const float pz = b.position.z - a.position.z;
        const float vx = b.intent.x - a.intent.x;
        const float vz = b.intent.z - a.intent.z;
        // Walking alongside or apart: nothing to steer round (separation keeps them apart).
        const float closing = -(px * vx + pz * vz);
        if (closing <= 0.0f) continue;
        const float t = std::min(closing / (vx * vx + vz * vz), look_ahead_seconds);
        const float cx = px + vx * t;
        const float cz = pz + vz * t;
        const float reach = (a.radius + b.radius) * course_margin;
        if (cx * cx + cz * cz < reach * reach) course[mattering++] = near.place[j];
    }
    return mattering < throng_size ? mattering : 0;
}

void Crowd::plan(int place, const int* course, int course_count, bool coarse) {
    Moving& agent = moving_[static_cast<std::size_t>(place)];
    glm::vec3& planned = planned_[static_cast<std::size_t>(place)];
    agent.steering = course_count > 0;
    if (course_count == 0) {
        planned = agent.desired;
        return;
    }
    // Only the ones it would run into, and the walls.
    avoidance_->reset();
    for (int j = 0; j < course_count; ++j) {
        const Moving& other = moving_[static_cast<std::size_t>(course[j])];
        avoidance_->addCircle(&other.position.x, other.radius, &other.velocity.x, &other.desired.x);
    }
    auto& walls = walls_[static_cast<std::size_t>(agent.slot)];
    if (!walls) walls.reset(new dtLocalBoundary);
    const float refresh = agent.range * walls_refresh;
    if (dtVdist2DSqr(&agent.position.x, walls->getCenter()) > refresh * refresh) {
        walls->update(agent.polygon, &agent.position.x, agent.range, query_.get(), filter_.get());
    }
    for (int j = 0; j < walls->getSegmentCount(); ++j) {
        const float* s = walls->getSegment(j);
        // Only the walls it faces.
        if (dtTriArea2D(&agent.position.x, s, s + 3) < 0.0f) continue;
        avoidance_->addSegment(s, s + 3);
    }
    avoidance_->sampleVelocityAdaptive(&agent.position.x, agent.radius, agent.desired_speed,
                                       &agent.velocity.x, &agent.desired.x, &planned.x,
                                       coarse ? &coarse_sampling : &fine_sampling);
    agents_[static_cast<std::size_t>(agent.slot)].steered = planned;
}

void Crowd::keep_way_round(int place) {
    const Moving& agent = moving_[static_cast<std::size_t>(place)];
    glm::vec3 way = agents_[static_cast<std::size_t>(agent.slot)].steered;
    const float speed = glm::length(way);
    if (speed > agent.desired_speed) way *= agent.desired_speed / speed;
    planned_[static_cast<std::size_t>(place)] = way;
}

void Crowd::integrate(float dt) {
    // Each takes the planned velocity (within the acceleration limit) for the move.
    next_.resize(moving_.size());
    const float most_change = free_acceleration * dt;
    for (std::size_t k = 0; k < moving_.size(); ++k) {
        Moving& agent = moving_[k];
        glm::vec3 change = planned_[k] - agent.velocity;
        const float size = glm::length(change);
        if (size > most_change) change *= most_change / size;
        agent.velocity += change;
        if (glm::length(agent.velocity) > 0.0001f) {
            next_[k] = agent.position + agent.velocity * dt;
        } else {
            agent.velocity = glm::vec3(0.0f);
            next_[k] = agent.position;
        }
    }
}

void Crowd::resolve_collisions() {
    const std::size_t count = moving_.size();
    push_.resize(count);
    for (int round = 0; round < resolve_rounds; ++round) {
        for (std::size_t k = 0; k < count; ++k) {
            const Moving& agent = moving_[k];
            glm::vec3 push(0.0f);
            float pushing = 0.0f;
            const Neighbours& near = near_[k];
            for (int j = 0; j < near.count; ++j) {
                const auto other_place = static_cast<std::size_t>(near.place[j]);
                const Moving& other = moving_[other_place];
                glm::vec3 from = next_[k] - next_[other_place];
                from.y = 0.0f;
                const float reach = agent.radius + other.radius;
                const float d = flat_length_squared(from);
                if (d > reach * reach) continue;
                const float distance = std::sqrt(d);
                float share = 0.0f;
                if (distance < 0.0001f) {
                    // On top of each other: apart sideways to the way it wants to go, the two
                    // of them opposite ways.
                    from = agent.slot > other.slot
                               ? glm::vec3(-agent.desired.z, 0.0f, agent.desired.x)
                               : glm::vec3(agent.desired.z, 0.0f, -agent.desired.x);
                    share = 0.01f;
                } else {
                    share = (1.0f / distance) * ((reach - distance) * 0.5f) * resolve_share;
                }
                push += from * share;
                pushing += 1.0f;
            }
            if (pushing > 0.0001f) push *= 1.0f / pushing;
            push_[k] = push;
        }
        for (std::size_t k = 0; k < count; ++k) next_[k] += push_[k];
    }
}

// Each goes as far toward where it is going as the mesh lets it, and keeps what the move left.
void Crowd::move_on_mesh() {
    for (std::size_t k = 0; k < moving_.size(); ++k) {
        Moving& m = moving_[k];
        // Not moved: the same place on the same polygon.
        if (next_[k] != m.position) {
            glm::vec3 reached(0.0f);
            dtPolyRef crossed[most_polygons_crossed];
            int crossed_count = 0;
            if (dtStatusSucceed(query_->moveAlongSurface(m.polygon, &m.position.x, &next_[k].x,
                                                         filter_.get(), &reached.x, crossed,
                                                         &crossed_count, most_polygons_crossed))) {
                if (crossed_count > 0) m.polygon = crossed[crossed_count - 1];
                float height = m.position.y;
                query_->getPolyHeight(m.polygon, &reached.x, &height);
                reached.y = height;
                m.position = reached;
            }
        }
        Agent& agent = agents_[static_cast<std::size_t>(m.slot)];
        agent.position = m.position;
        agent.velocity = m.velocity;
        agent.polygon = m.polygon;
        agent.seen = near_[k].count;
        agent.steering = m.steering;
    }
}

}  // namespace lf
