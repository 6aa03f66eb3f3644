// The moving half of Physics: the per-step body motion (dynamics.h), trigger pairs and their
// callbacks, and the character capsule's sweeps.
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/dynamics.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace lf {

namespace {

using Entry = Physics::State::Entry;

// Bounds the slides in one horizontal move. A corner can use one pass per wall, and motion still
// left after the last pass is dropped.
constexpr int solver_passes = 4;
// Surfaces facing up more steeply than this carry the character.
constexpr float ground_normal_y = 0.5f;

glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

struct Contact {
    Entry* other = nullptr;
    glm::vec3 push{0.0f};  // unit direction that takes this collider out of the other
    float depth = 0.0f;
};

// Everything touching one collider that makes a trigger pair with it.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    // Held by reference, so a collector must not outlive the state or the entry it was built from.
    const Physics::State& state;
    const Entry& self;
    std::vector<Contact> contacts;

    ContactCollector(const Physics::State& s, const Entry& e) : state(s), self(e) {}

    // Replaces the base class's group-and-mask filter with the trigger rule, so ordinary solid
    // contacts are not collected. Colliders of one body never pair with each other. The self.body
    // test keeps two colliders without a body from counting as parts of the same one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* other =
            state.entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (other == &self || (self.body && other->body == self.body)) return false;
        return self.collider->is_trigger || other->collider->is_trigger;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are close but apart, with a positive distance. Overlap
        // is negative, so -0.02 is stored as a depth of 0.02 and exactly 0 counts as touching.
        const float distance = point.getDistance();
        if (distance > 0.0f) return 0;
        // Bullet may hand over the two objects in either order. When this collider is b, the
        // normal points into the other one and has to be negated to push this one out.
        const bool self_is_a = a->getCollisionObject() == self.object.get();
        const btCollisionObject* other = (self_is_a ? b : a)->getCollisionObject();
        // The normal lies on b and points toward a.
        const glm::vec3 normal = to_glm(point.m_normalWorldOnB);
        contacts.push_back({state.entry_of(other), self_is_a ? normal : -normal, -distance});
        return 0;
    }
};

// Only colliders with a body start a test, so two bodiless colliders never form a pair. One pair
// can turn up many times, once per contact point and from both sides, and the map reduces these to
// a single entry.
std::map<Physics::State::PairKey, Physics::State::Pair> find_trigger_pairs(Physics::State& s) {
    std::map<Physics::State::PairKey, Physics::State::Pair> found;
    for (auto& e : s.entries) {
        if (!e->body) continue;
        ContactCollector collector(s, *e);
        s.bullet->contactTest(e->object.get(), collector);
        for (const Contact& c : collector.contacts) {
            // If both colliders are triggers, the one being tested takes the trigger role. The
            // first find is kept, so the entry that comes earlier in the list has that role.
            const Entry& trigger = e->collider->is_trigger ? *e : *c.other;
            const Entry& other = &trigger == e.get() ? *c.other : *e;
            // Sorting the serials makes the key independent of who found whom: 7 meeting 3 and 3
            // meeting 7 both give (3, 7).
            const auto key = std::minmax(e->serial, c.other->serial);
            found.emplace(key, Physics::State::Pair{*trigger.collider, *other.collider});
        }
    }
    return found;
}

}  // namespace

// Works on a list taken before the first hook runs, so hooks may add or remove components without
// disturbing the loop. A behaviour added meanwhile does not hear this event, and a ref that has
// gone empty is skipped.
void notify_trigger(GameObject& object, Collider& other, TriggerEvent event) {
    for (const Ref<Behaviour>& ref : live_behaviours(object)) {
        Behaviour* b = ref.get();
        // While an object is being deactivated its behaviours hear of it one by one.
        if (!b || !b->is_active_and_enabled() || !object.active_in_hierarchy()) continue;
        switch (event) {
            case TriggerEvent::enter:
                b->call_safely("on_trigger_enter", [&] { b->on_trigger_enter(other); });
                break;
            case TriggerEvent::stay:
                b->call_safely("on_trigger_stay", [&] { b->on_trigger_stay(other); });
                break;
            case TriggerEvent::exit:
                b->call_safely("on_trigger_exit", [&] { b->on_trigger_exit(other); });
                break;
        }
    }
}

// Includes disabled behaviours. Callers must check for null and for the enabled state at the
// moment of each call, since an earlier hook can change both.
std::vector<Ref<Behaviour>> live_behaviours(const GameObject& object) {
    std::vector<Ref<Behaviour>> found;
    for (const auto& c : object.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) found.emplace_back(*b);
    }
    return found;
}

// Tells a side only while both colliders exist. The second test fetches them again because a hook
// on the trigger's side may have destroyed either one.
void notify_exit(const Physics::State::Pair& pair) {
    if (Collider* other = pair.other.get(); other && pair.trigger.get()) {
        notify_trigger(pair.trigger->game_object(), *other, TriggerEvent::exit);
    }
    if (Collider* trigger = pair.trigger.get(); trigger && pair.other.get()) {
        notify_trigger(pair.other->game_object(), *trigger, TriggerEvent::exit);
    }
}

// Bodies move first, so pairs are tested at the new positions. The new pair set is compared with
// the last step's, then stored, and only then do hooks run: all enters, then stays, then exits.
void Physics::step() {
    State& s = *state_;
    s.sync(true);
    s.dynamics->step(s, static_cast<float>(World::fixed_step));

    auto now = find_trigger_pairs(s);
    // Enters and stays are kept as keys, to be looked up again just before each call. Ended pairs
    // are copied whole, because they are no longer in the map once it is replaced.
    std::vector<State::PairKey> entered;
    std::vector<State::PairKey> stayed;
    std::vector<State::Pair> left;
    for (const auto& [key, pair] : now) {
        (s.overlapping.contains(key) ? stayed : entered).push_back(key);
    }
    // Needs the previous step's set, so it has to run before the assignment below.
    for (const auto& [key, pair] : s.overlapping) {
        if (!now.contains(key)) left.push_back(pair);
    }
    // Stored before any hook runs, because the lookups between hooks must see this step's pairs.
    s.overlapping = std::move(now);
    // A hook may disable a collider: its pairs end at once (with their exits) and get no
    // further enter or stay, not even on the side not yet told.
    auto still_paired = [&s](const State::PairKey& key, Collider*& trigger, Collider*& other) {
        // Looked up afresh each time: a hook may have erased the entry, which would leave a saved
        // iterator dangling.
        auto it = s.overlapping.find(key);
        if (it == s.overlapping.end()) return false;
        trigger = it->second.trigger.get();
        other = it->second.other.get();
        return trigger && other;
    };
    for (const auto& [keys, event] :
         {std::pair{&entered, TriggerEvent::enter}, std::pair{&stayed, TriggerEvent::stay}}) {
        for (const State::PairKey& key : *keys) {
            Collider* trigger = nullptr;
            Collider* other = nullptr;
            if (!still_paired(key, trigger, other)) continue;
            // The trigger's object hears first. The pair is then looked up again, which also
            // refreshes both pointers before the other object is told.
            notify_trigger(trigger->game_object(), *other, event);
            if (still_paired(key, trigger, other))
                notify_trigger(other->game_object(), *trigger, event);
        }
    }
    for (const State::Pair& pair : left) notify_exit(pair);
}

// Tries the move with a step up, repeats it without one if it landed too high, then writes the
// result to the transform. Returns the displacement achieved, which can be shorter than the motion
// asked for. Without an entry or shape it returns zero and leaves the contact flags as they were.
glm::vec3 Physics::move_character(CharacterController& character, const glm::vec3& motion) {
    State& s = *state_;
    s.sync(false);
    Entry* self = s.entry_of(character);
    if (!self || !self->shape) return glm::vec3(0.0f);
    // A gap of at least 0.0001 is kept from surfaces even if the skin width is zero or negative,
    // so the next sweep does not start in contact.
    const float skin = std::max(character.skin_width, 1e-4f);

    struct Hit {
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    // Ignores what the capsule moves away from, so one resting against a wall can leave it.
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        const State& state;
        const Entry& self;
        btVector3 direction;
        Sweep(const State& st, const Entry& e, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), state(st), self(e), direction(to - from) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* other =
                state.entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return other != &self && other->body != self.body && !other->collider->is_trigger;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normal_in_world) override {
            // The normal may come in the hit object's own axes and must be turned to world axes
            // before it is compared with the sweep direction.
            const btVector3 normal =
                normal_in_world ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
            // Leaves the closest hit unchanged for surfaces the motion runs along or away from.
            // With a wall normal of (1, 0, 0), moving (1, 0, 0) gives 1 and moving (0, 0, 1) gives
            // 0, so neither is blocked.
            if (normal.dot(direction) >= 0.0f) return 1.0f;
            return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
        }
    };
    // Start and end share this rotation, so the capsule is only shifted, never turned, during a
    // sweep.
    const btQuaternion turn = self->object->getWorldTransform().getRotation();
    auto sweep = [&](const glm::vec3& from, const glm::vec3& delta) -> std::optional<Hit> {
        const float length = glm::length(delta);
        if (length < 1e-7f) return std::nullopt;
        const btTransform start(turn, bt(from));
        const btTransform end(turn, bt(from + delta));
        Sweep result(s, *self, start.getOrigin(), end.getOrigin());
        s.bullet->convexSweepTest(self->shape.get(), start, end, result);
        if (!result.hasHit()) return std::nullopt;
        // The fraction is relative to the whole delta: 0.25 of a sweep 2 long is a distance of
        // 0.5.
        return Hit{result.m_closestHitFraction * length,
                   glm::normalize(to_glm(result.m_hitNormalWorld)), to_glm(result.m_hitPointWorld)};
    };

    struct Outcome {
        glm::vec3 at{0.0f};
        bool grounded = false;
        bool sides = false;
        // Stays at minus infinity when nothing was hit below, so the test for landing too high
        // cannot succeed.
        float ground_height = -Physics::infinity;  // where the final downward sweep landed
    };
    // Up by `step` and any upward motion, across, then back down by the same and any fall.
    auto attempt = [&](const glm::vec3& from, float step) {
        // All results go into this local value, so an attempt can be thrown away and run again
        // from the same start.
        Outcome out{from};
        auto slide = [&](glm::vec3 remaining) {
            for (int pass = 0; pass < solver_passes && glm::length(remaining) > 1e-6f; ++pass) {
                auto hit = sweep(out.at, remaining);
                if (!hit) {
                    out.at += remaining;
                    return;
                }
                const float length = glm::length(remaining);
                const glm::vec3 direction = remaining / length;
                // Stops one skin short: a hit at 0.5 with a skin of 0.02 allows 0.48. A hit closer
                // than the skin gives 0, not a move backwards.
                const float travel = std::max(0.0f, hit->distance - skin);
                out.at += direction * travel;
                (hit->normal.y > ground_normal_y ? out.grounded : out.sides) = true;
                // Walking slides along what it meets as along an upright wall: sliding on the
                // true normal would carry the round foot up any edge.
                const glm::vec3 rest = direction * (length - travel);
                glm::vec3 wall(hit->normal.x, 0.0f, hit->normal.z);
                // A normal pointing almost straight up or down has no usable horizontal part to
                // normalize, so it is taken as it is.
                wall = glm::length(wall) > 1e-4f ? glm::normalize(wall) : hit->normal;
                // Removes the part that goes into the wall. A rest of (1, 0, 1) against the wall
                // normal (-1, 0, 0) leaves (0, 0, 1).
                remaining = rest - wall * glm::dot(rest, wall);
            }
        };
        const float rise = std::max(0.0f, motion.y);
        float raised = 0.0f;
        if (step + rise > 0.0f) {
            auto hit = sweep(out.at, glm::vec3(0.0f, step + rise, 0.0f));
            raised = hit ? std::max(0.0f, hit->distance - skin) : step + rise;
            out.at.y += raised;
        }
        slide(glm::vec3(motion.x, 0.0f, motion.z));
        // Takes back only the step part of the lift. With a step of 0.3 and a rise of 0.5, a free
        // lift of 0.8 comes down by 0.3. If a ceiling stops the lift at 0.4, nothing is taken
        // back.
        const float down = std::max(0.0f, raised - rise) + std::max(0.0f, -motion.y);
        // Reaches two skins further than the drop, so a character resting one skin above the floor
        // still counts as grounded. The extra reach only detects: the descent itself is capped at
        // `down`.
        if (auto hit = sweep(out.at, glm::vec3(0.0f, -(down + 2.0f * skin), 0.0f))) {
            out.at.y -= std::min(down, std::max(0.0f, hit->distance - skin));
            if (hit->normal.y > ground_normal_y) out.grounded = true;
            out.ground_height = hit->point.y;
        } else {
            out.at.y -= down;
        }
        return out;
    };

    const glm::vec3 start = self->world.center;
    // The lower end of the axis less the radius is the capsule's lowest point, whichever end is
    // the lower.
    const float feet =
        std::min(self->world.segment_a.y, self->world.segment_b.y) - self->world.radius;
    const bool walking = motion.x != 0.0f || motion.z != 0.0f;
    Outcome moved = attempt(start, walking ? std::max(0.0f, character.step_offset) : 0.0f);
    // Landed on something higher than a step (the rim of a tall ledge): walk without stepping.
    if (walking && moved.ground_height > feet + character.step_offset + skin) {
        moved = attempt(start, 0.0f);
    }
    const glm::vec3 at = moved.at;
    const bool grounded = moved.grounded;
    const bool sides = moved.sides;

    character.grounded_ = grounded;
    character.hit_sides_ = sides;
    Transform& t = character.transform();
    // Adds the displacement instead of assigning the centre, since the capsule's centre need not
    // be the object's origin.
    t.set_position(t.position() + (at - start));
    if (self->body) {
        // The other colliders of the body are refreshed along with the capsule, as the transform
        // has just moved.
        for (Entry* e : self->body->entries) s.resync(*e);
    } else {
        s.resync(*self);
    }
    return at - start;
}

}  // namespace lf
