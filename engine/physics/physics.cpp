/*
 * Answers ray, line, sphere and click queries over the registered colliders and keeps a Bullet
 * collision world in step with their objects' poses. Registering or removing something mostly
 * edits lists and raises dirty flags; the next sync() turns those into cached node poses, body
 * membership and Bullet shapes. A query syncs first if its frame and step stamp is stale, lets the
 * broadphase trees propose candidates, then settles each one with an exact test on the entry's
 * WorldShape. Bullet objects lead back to their Entry through the user pointer, and the serial
 * given on arrival orders results that would otherwise depend on the shape of the tree.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/dynamics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace lf {

namespace {

// Rays of unlimited reach stop here: the broadphase needs a finite segment.
constexpr float longest_ray = 1.0e6f;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Decides whether place() may keep the existing Bullet shape. Segments are compared by length, not
// by endpoints, because the endpoints travel with the object: going from (0,0,0)-(0,1,0) to
// (5,0,0)-(5,1,0) is a move, not a new shape.
bool same_dimensions(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.half_extents == b.half_extents && a.radius == b.radius &&
           glm::distance(a.segment_a, a.segment_b) == glm::distance(b.segment_a, b.segment_b);
}

std::unique_ptr<btConvexShape> bullet_shape(const WorldShape& shape) {
    switch (shape.kind) {
        case WorldShape::Kind::box: {
            auto box = std::make_unique<btBoxShape>(bt(shape.half_extents));
            // The default margin would round thin boxes away; keep it within a quarter of them.
            const float thinnest =
                std::min({shape.half_extents.x, shape.half_extents.y, shape.half_extents.z});
            // Half extents of 0.02 at the thinnest give a margin of 0.005; from 0.16 upward the
            // margin stays at 0.04.
            box->setMargin(std::clamp(thinnest * 0.25f, 1e-4f, 0.04f));
            return box;
        }
        case WorldShape::Kind::sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case WorldShape::Kind::capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // which is just the segment's length: radius 0.5 and length 1 stand 2 units tall.
            const float length = glm::distance(shape.segment_a, shape.segment_b);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(shape.radius, length);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(shape.radius, length);
            return std::make_unique<btCapsuleShape>(shape.radius, length);
        }
    }
    return nullptr;
}

// The broadphase culls boxes that only touch the ray's end: look a little further and leave
// the exact reach to the shape test.
float broadphase_reach(float reach) {
    // The relative term matters for long rays: near 1e6 neighbouring floats lie 0.0625 apart, so
    // adding 1e-3 alone would round away, while reach * 1e-6 still adds about 1.
    return reach + 1e-3f + reach * 1e-6f;
}

// Whether a query with this mask and trigger rule sees the collider at all.
bool wanted(const Collider& collider, LayerMask mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::ignore && collider.is_trigger) return false;
    return mask.contains(collider.game_object().layer());
}

// Gathers ray hits from broadphase candidates, for nearest_in_tree() as well as for Bullet's own
// rayTest(). With nearest_only, hits holds at most one element, the best so far, and its distance
// shortens the rest of the search; otherwise it collects every hit within reach, unsorted.
struct RayCollector : btBroadphaseRayCallback {
    const Physics::State& state;
    glm::vec3 origin;
    glm::vec3 direction;
    float reach;
    LayerMask mask;
    QueryTriggers triggers;
    bool nearest_only;
    std::vector<std::pair<RaycastHit, std::uint64_t>> hits;

    RayCollector(const Physics::State& s, const glm::vec3& o, const glm::vec3& d, float r,
                 LayerMask m, QueryTriggers t, bool nearest)
        : state(s), origin(o), direction(d), reach(r), mask(m), triggers(t), nearest_only(nearest) {
        // Bullet's ray walk reads these inherited fields, so they must be filled before rayTest().
        // An axis the ray does not move along gets a huge inverse instead of a division by zero,
        // which makes the slab test there ask only whether the origin lies between the two faces.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = broadphase_reach(r);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* entry =
            state.entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!wanted(*entry->collider, mask, triggers)) return true;
        // Once something is hit, a candidate only has to be tested up to that distance.
        const float limit = nearest_only && !hits.empty() ? hits.front().first.distance : reach;
        auto hit = intersect_ray(entry->world, origin, direction, limit);
        if (!hit) return true;
        RaycastHit found{origin + direction * hit->distance, hit->normal, hit->distance,
                         entry->collider};
        // The limit above rules out anything farther than the current best, so the serial
        // comparison only decides between equal distances. Of two colliders hit at 5.0 with
        // serials 3 and 7, number 3 wins in whichever order the tree offers them.
        if (!nearest_only) {
            hits.emplace_back(found, entry->serial);
        } else if (hits.empty() || hit->distance < hits.front().first.distance ||
                   entry->serial < hits.front().second) {
            hits.assign(1, {found, entry->serial});
        }
        return true;
    }
};

// Entry distance of the ray into an AABB within [0, limit], or a negative number for a miss.
float ray_box_entry(const btDbvtVolume& box, const glm::vec3& origin, const glm::vec3& inverse,
                    float limit) {
    // Slab test: each axis narrows the stretch [enter, leave] of the ray that lies inside the box,
    // and an empty stretch is a miss. Along x from 0 with inverse 1, a box from 2 to 3 gives an
    // entry of 2; with a limit of 1.5, leave drops below enter and the result is -1. An origin
    // inside the box yields 0, which is why a miss has to be negative.
    float enter = 0.0f;
    float leave = limit;
    for (int i = 0; i < 3; ++i) {
        float t0 = (box.Mins()[i] - origin[i]) * inverse[i];
        float t1 = (box.Maxs()[i] - origin[i]) * inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1.0f;
    }
    return enter;
}

// The nearest hit through the broadphase tree, nearer subtrees first, dropping every subtree
// that starts beyond the best hit so far (Bullet's own ray walk visits the whole ray).
void nearest_in_tree(const btDbvtNode* root, RayCollector& collector,
                     std::vector<const btDbvtNode*>& stack) {
    if (!root) return;
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = collector.m_rayDirectionInverse[i];
    // Evaluated afresh at each use, because process() may have found a closer hit in the meantime.
    auto limit = [&] {
        return broadphase_reach(collector.hits.empty() ? collector.reach
                                                       : collector.hits.front().first.distance);
    };
    // The stack is borrowed from the state to reuse its memory; assign() also discards whatever an
    // earlier ray left in it.
    stack.assign(1, root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        // Tested again on popping: a hit found since this node was pushed may now lie in front of
        // the whole subtree.
        if (ray_box_entry(node->volume, collector.origin, inverse, limit()) < 0.0f) continue;
        if (node->isleaf()) {
            collector.process(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        const float near0 =
            ray_box_entry(node->childs[0]->volume, collector.origin, inverse, limit());
        const float near1 =
            ray_box_entry(node->childs[1]->volume, collector.origin, inverse, limit());
        // Pushed last, popped first: the nearer child.
        const bool first_is_nearer = near1 < 0.0f || (near0 >= 0.0f && near0 <= near1);
        if (first_is_nearer) {
            if (near1 >= 0.0f) stack.push_back(node->childs[1]);
            if (near0 >= 0.0f) stack.push_back(node->childs[0]);
        } else {
            if (near0 >= 0.0f) stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        }
    }
}

// Collects the colliders that really touch the sphere. The broadphase only compares bounding
// boxes, so a candidate near a corner of the sphere's box may still be rejected by
// overlaps_sphere(). The order found is the tree's; overlap_sphere() sorts it afterwards.
struct SphereCollector : btBroadphaseAabbCallback {
    const Physics::State& state;
    glm::vec3 center;
    float radius;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<const Physics::State::Entry*> found;

    SphereCollector(const Physics::State& s, const glm::vec3& c, float r, LayerMask m,
                    QueryTriggers t)
        : state(s), center(c), radius(r), mask(m), triggers(t) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* entry =
            state.entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!wanted(*entry->collider, mask, triggers)) return true;
        if (overlaps_sphere(entry->world, center, radius)) found.push_back(entry);
        return true;
    }
};

}  // namespace

Physics::State::State() : dynamics(std::make_unique<Dynamics>()) {
    // Queries walk the trees directly; nothing reads broadphase pairs, so skip building them.
    broadphase->m_deferedcollide = true;
}

// Defined here because destroying the Dynamics member needs its full type, which the state's
// header only declares.
Physics::State::~State() = default;

// Linear search over all entries; null when the collider is not registered.
Physics::State::Entry* Physics::State::entry_of(const Collider& collider) const {
    for (const auto& e : entries) {
        if (e->collider == &collider) return e.get();
    }
    return nullptr;
}

// The nearest body at or above the object wins, so a collider below two nested bodies belongs to
// the inner one. Null means level geometry. Reads body_at, so it is only current after
// refresh_bodies() has filled it.
Physics::State::Body* Physics::State::body_of(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto it = body_at.find(o); it != body_at.end()) return it->second;
    }
    return nullptr;
}

void Physics::State::refresh_bodies() {
    body_at.clear();
    for (auto& body : bodies) {
        body->entries.clear();
        // emplace() keeps the first body registered for an object; a second one on the same object
        // gets no colliders from body_of().
        body_at.emplace(body->object, body.get());
    }
    for (auto& e : entries) {
        e->body = body_of(e->collider->game_object());
        if (e->body) e->body->entries.push_back(e.get());
    }
    bodies_dirty = false;
}

// Lists every object from the colliders up to their roots, each once however many colliders share
// it. The recursion adds the parent before the child: a collider on C below B below A gives A, B,
// C the indices 0, 1, 2. sync() needs that order to finish a parent's world pose before its
// children read it. New nodes start as changed, so the following sync places all colliders again.
void Physics::State::rebuild_nodes() {
    nodes.clear();
    node_of.clear();
    auto add_node = [this](auto& self, const GameObject& object) -> int {
        if (auto it = node_of.find(&object); it != node_of.end()) return it->second;
        const int parent = object.parent() ? self(self, *object.parent()) : -1;
        Node node;
        node.transform = &object.transform();
        node.parent_object = object.parent();
        node.parent = parent;
        nodes.push_back(node);
        const int index = static_cast<int>(nodes.size()) - 1;
        node_of.emplace(&object, index);
        return index;
    };
    for (auto& e : entries) e->node = add_node(add_node, e->collider->game_object());
    nodes_dirty = false;
}

// Comparing bits may report a difference where the values are equal, 0 against -0 for instance;
// that costs only a sync which then finds nothing to move.
bool Physics::State::unchanged() const {
    // Queries run this for every collider's object: plain compares of the local poses and
    // parents, nothing derived.
    for (const Node& node : nodes) {
        const Transform& t = *node.transform;
        if (t.game_object().parent() != node.parent_object ||
            std::memcmp(&node.local_position, &t.local_position, sizeof(glm::vec3)) != 0 ||
            std::memcmp(&node.local_rotation, &t.local_rotation, sizeof(glm::quat)) != 0 ||
            std::memcmp(&node.local_scale, &t.local_scale, sizeof(glm::vec3)) != 0) {
            return false;
        }
    }
    return true;
}

void Physics::State::sync(bool full) {
    // The dirty flags are tested before unchanged(), which follows the nodes' raw Transform
    // pointers: after a removal those may belong to objects that are gone, until rebuild_nodes()
    // replaces them.
    if (!full && !nodes_dirty && !bodies_dirty && unchanged()) return;
    // A changed parent makes the list's order and indices stale, so the pass is abandoned, the
    // nodes are rebuilt and the walk starts over from the first one.
    for (bool restart = true; restart;) {
        restart = false;
        if (nodes_dirty) rebuild_nodes();
        for (Node& node : nodes) {
            const Transform& t = *node.transform;
            if (t.game_object().parent() != node.parent_object) {
                // Moved under another parent: the chains, and maybe the bodies, changed.
                nodes_dirty = bodies_dirty = restart = true;
                break;
            }
            // Parents come earlier in the list, so their flag is already settled and a move at the
            // root reaches every descendant in this single pass.
            const bool parent_moved = node.parent >= 0 && nodes[node.parent].changed;
            if (!node.changed && !parent_moved && t.local_position == node.local_position &&
                t.local_rotation == node.local_rotation && t.local_scale == node.local_scale) {
                continue;
            }
            node.changed = true;
            node.local_position = t.local_position;
            node.local_rotation = t.local_rotation;
            node.local_scale = t.local_scale;
            if (node.parent < 0) {
                node.position = t.local_position;
                node.rotation = t.local_rotation;
                node.scale = t.local_scale;
            } else {
                const Node& p = nodes[node.parent];
                // The parent's scale acts on the offset first, then its rotation, then its
                // position. A parent at x = 10 with scale 2 and no rotation puts a child with
                // local x = 1 at 12. Scales multiply per axis, so no shear is represented.
                node.position = p.position + p.rotation * (p.scale * t.local_position);
                node.rotation = p.rotation * t.local_rotation;
                node.scale = p.scale * t.local_scale;
            }
        }
    }
    // Has to follow the node walk, which may itself discover a new parent and raise bodies_dirty.
    if (bodies_dirty) refresh_bodies();
    for (auto& e : entries) {
        const Node& node = nodes[e->node];
        // A full sync calls place() even for unmoved objects, as the collider's own size or radius
        // may have changed.
        if (full || node.changed) place(*e, node.position, node.rotation, node.scale);
    }
    if (tree_dirty) {
        // Colliders arrive one by one; a balanced tree halves the cost of a ray through them.
        broadphase->optimize();
        tree_dirty = false;
    }
    // Cleared only now, because several entries can share one node and each needs to see the flag.
    for (Node& node : nodes) node.changed = false;
}

// Recomputes the collider's world shape and passes on to Bullet only what differs. A first
// placement or new dimensions take the object out of the world, give it a new shape and add it
// again; a mere move updates its bounds in place.
void Physics::State::place(Entry& entry, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale) {
    WorldShape shape = entry.collider->shape_at(position, rotation, scale);
    const bool reshape = !entry.shape || !same_dimensions(shape, entry.world);
    // Level geometry is re-read every step; one that has not moved needs no new bounds.
    if (!reshape && shape.center == entry.world.center && shape.rotation == entry.world.rotation &&
        shape.segment_a == entry.world.segment_a && shape.segment_b == entry.world.segment_b) {
        return;
    }
    entry.world = shape;
    if (reshape) {
        // An entry without a shape has never been added to Bullet, so there is nothing to take
        // out. The removal comes before the assignment below, which destroys the shape the object
        // still points to.
        if (entry.shape) bullet->removeCollisionObject(entry.object.get());
        entry.shape = bullet_shape(shape);
        entry.object->setCollisionShape(entry.shape.get());
    }
    const glm::quat& q = shape.rotation;
    // Set before the object is added or refreshed, since Bullet derives the bounding box from this
    // transform.
    entry.object->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(shape.center)));
    if (reshape) {
        bullet->addCollisionObject(entry.object.get());
        tree_dirty = true;
    } else {
        bullet->updateSingleAabb(entry.object.get());
    }
}

void Physics::State::resync(Entry& entry) {
    // The object was just moved by the physics: walk its chain once instead of a full sync.
    const GameObject& object = entry.collider->game_object();
    glm::vec3 scale = object.transform().local_scale;
    for (const GameObject* p = object.parent(); p; p = p->parent())
        scale = p->transform().local_scale * scale;
    // The cached nodes are left alone, so the next sync still notices the new local pose and
    // carries it to other colliders below the object.
    place(entry, object.transform().position(), object.transform().rotation(), scale);
}

Physics::Physics(World& world) : world_(world), state_(std::make_unique<State>()) {
    world_.add_physics_step([this] { step(); });
}

Physics::~Physics() {
    // Colliders still registered (none after a normal teardown) must not point here.
    for (auto& e : state_->entries) {
        e->collider->physics_ = nullptr;
        if (e->shape) state_->bullet->removeCollisionObject(e->object.get());
    }
    for (auto& body : state_->bodies) {
        if (body->rigidbody) body->rigidbody->physics_ = nullptr;
    }
}

bool Physics::is_sleeping(const Rigidbody& body) const {
    return state_->dynamics->is_sleeping(body);
}

glm::vec3 Physics::closest_point(const Collider& collider, const glm::vec3& point) {
    sync_for_query();
    const State::Entry* entry = state_->entry_of(collider);
    return entry ? lf::closest_point(entry->world, point) : point;
}

std::size_t Physics::collider_count() const {
    return state_->entries.size();
}

// The new entry has no shape and is not yet in the Bullet world; the next sync places it there.
// The user pointer stays valid while the vector grows because each entry has its own allocation. A
// CharacterController is both a collider and its own body, so it is registered as both.
void Physics::add(Collider& collider) {
    State& s = *state_;
    auto entry = std::make_unique<State::Entry>();
    entry->collider = &collider;
    entry->serial = s.next_serial++;
    entry->object->setUserPointer(entry.get());
    s.entries.push_back(std::move(entry));
    collider.physics_ = this;
    if (auto* character = dynamic_cast<CharacterController*>(&collider)) {
        auto body = std::make_unique<State::Body>();
        body->object = &collider.game_object();
        body->character = character;
        s.bodies.push_back(std::move(body));
    }
    s.nodes_dirty = s.bodies_dirty = true;
}

// Takes the collider out of Bullet, the lists and the overlapping pairs, then reports the ended
// pairs. An unregistered collider only has its back pointer cleared.
void Physics::remove(Collider& collider, bool notify) {
    State& s = *state_;
    collider.physics_ = nullptr;
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
                           [&](const auto& e) { return e->collider == &collider; });
    if (it == s.entries.end()) return;
    // Ownership moves to a local, keeping the Bullet object and the serial usable until the
    // function returns.
    std::unique_ptr<State::Entry> entry = std::move(*it);
    s.entries.erase(it);
    if (entry->shape) s.bullet->removeCollisionObject(entry->object.get());
    std::erase_if(s.bodies, [&](const auto& b) { return b->character == &collider; });
    s.nodes_dirty = s.bodies_dirty = true;

    // The ended pairs are copied out and erased before any hook runs: a hook may add or remove
    // colliders, which would change this map in the middle of the walk.
    std::vector<State::Pair> ended;
    for (auto pair = s.overlapping.begin(); pair != s.overlapping.end();) {
        if (pair->first.first == entry->serial || pair->first.second == entry->serial) {
            ended.push_back(pair->second);
            pair = s.overlapping.erase(pair);
        } else {
            ++pair;
        }
    }
    if (notify) {
        for (const auto& pair : ended) notify_exit(pair);
    }
}

void Physics::add(Rigidbody& rigidbody) {
    auto body = std::make_unique<State::Body>();
    body->object = &rigidbody.game_object();
    body->rigidbody = &rigidbody;
    state_->bodies.push_back(std::move(body));
    // Only the membership is outdated. Nodes follow colliders, not bodies, so nodes_dirty stays as
    // it is; the body receives its colliders at the next refresh_bodies().
    state_->bodies_dirty = true;
    rigidbody.physics_ = this;
}

// Until the next sync refreshes the membership, body_at and the entries' body pointers still refer
// to the erased Body and must not be followed.
void Physics::remove(Rigidbody& rigidbody) {
    std::erase_if(state_->bodies, [&](const auto& b) { return b->rigidbody == &rigidbody; });
    state_->bodies_dirty = true;
    rigidbody.physics_ = nullptr;
}

void Physics::sync_transforms() {
    state_->sync(true);
    // Stamping the moment lets later queries in the same frame and step skip their own sync.
    query_stamp_ = {world_.frame_count(), world_.fixed_time()};
}

void Physics::sync_for_query() {
    // Objects' poses are read at the first query of each frame and of each physics step (and
    // on sync_transforms()): checking every collider's object before every query would cost
    // more than the query itself. Added, removed or re-parented colliders count at once.
    const std::pair<std::uint64_t, double> stamp{world_.frame_count(), world_.fixed_time()};
    if (stamp == query_stamp_ && !state_->nodes_dirty && !state_->bodies_dirty) return;
    state_->sync(false);
    query_stamp_ = stamp;
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float max_distance, LayerMask mask,
                                           QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails them too. An infinite max_distance passes
    // and is cut to longest_ray below.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(max_distance >= 0.0f)) {
        return std::nullopt;
    }
    sync_for_query();
    // With a unit direction, distances are in world units whatever length the caller passed:
    // direction (0,0,2) with max_distance 5 reaches z = 5 from the origin, not 10.
    const glm::vec3 unit = direction / length;
    const float reach = std::min(max_distance, longest_ray);
    RayCollector collector(*state_, origin, unit, reach, mask, triggers, true);
    // Bullet keeps moving and settled objects in two separate trees. Both share one collector, so
    // a hit in the first already shortens the search in the second.
    for (const btDbvt& tree : state_->broadphase->m_sets)
        nearest_in_tree(tree.m_root, collector, state_->ray_stack);
    if (collector.hits.empty()) return std::nullopt;
    return collector.hits.front().first;
}

std::vector<RaycastHit> Physics::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                             float max_distance, LayerMask mask,
                                             QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(max_distance >= 0.0f)) return {};
    sync_for_query();
    const glm::vec3 unit = direction / length;
    const float reach = std::min(max_distance, longest_ray);
    RayCollector collector(*state_, origin, unit, reach, mask, triggers, false);
    // Bullet's own walk serves here because no hit may cut the ray short. It visits candidates in
    // tree order, hence the sort by distance and then by serial.
    state_->broadphase->rayTest(bt(origin), bt(origin + unit * broadphase_reach(reach)), collector);
    std::sort(collector.hits.begin(), collector.hits.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                    : a.second < b.second;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(collector.hits.size());
    for (const auto& [hit, serial] : collector.hits) hits.push_back(hit);
    return hits;
}

std::optional<RaycastHit> Physics::linecast(const glm::vec3& from, const glm::vec3& to,
                                            LayerMask mask, QueryTriggers triggers) {
    const float length = glm::distance(from, to);
    // Coincident points give no direction to cast along; NaN coordinates are turned away here as
    // well.
    if (!(length > 0.0f)) return std::nullopt;
    return raycast(from, to - from, length, mask, triggers);
}

std::vector<Collider*> Physics::overlap_sphere(const glm::vec3& center, float radius,
                                               LayerMask mask, QueryTriggers triggers) {
    // A radius of 0 is allowed and asks which colliders touch the point itself.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return {};
    sync_for_query();
    SphereCollector collector(*state_, center, radius, mask, triggers);
    // The query box is the cube around the sphere: centre (1,0,0) and radius 2 span x from -1 to
    // 3.
    state_->broadphase->aabbTest(bt(center - glm::vec3(radius)), bt(center + glm::vec3(radius)),
                                 collector);
    std::sort(collector.found.begin(), collector.found.end(),
              [](const auto* a, const auto* b) { return a->serial < b->serial; });
    std::vector<Collider*> found;
    found.reserve(collector.found.size());
    for (const auto* entry : collector.found) found.push_back(entry->collider);
    return found;
}

// Uses the default mask and trigger rule, so layer 2 is passed over and a trigger volume in front
// takes the click. The result is true for any hit, even when no behaviour handles it.
bool Physics::dispatch_click(const glm::vec3& origin, const glm::vec3& direction,
                             float max_distance) {
    auto hit = raycast(origin, direction, max_distance);
    if (!hit) return false;
    // The handles are gathered once, before any hook runs. An on_click() may destroy or disable a
    // later behaviour, so each is looked up and checked again just before its turn.
    for (const Ref<Behaviour>& ref : live_behaviours(hit->collider->game_object())) {
        Behaviour* b = ref.get();
        if (b && b->is_active_and_enabled()) b->call_safely("on_click", [b] { b->on_click(); });
    }
    return true;
}

}  // namespace lf
