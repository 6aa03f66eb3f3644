/*
 * Turns combat events and flying missiles into short-lived particles and surface marks. update()
 * drives a frame: it ages what exists, shifts what rides on the muzzle, spawns effects for events
 * not yet seen, extends missile trails, and finally drops or re-places marks. Particles and marks
 * keep pointers to their looks inside the tuning, so the tuning may change only once both are
 * cleared. Randomness comes from one seeded stream, so the order of draws is part of the result.
 */
#include "frontend/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "frontend/eye_view.h"
#include "frontend/particles_surfaces.h"
#include "kits/weapons/missile.h"

namespace lf {

using shooter::CombatEvent;
using shooter::CombatEventKind;
using shooter::HitSurface;

namespace {

// The effects' own stream starts here at every scene, so a scene's effects repeat.
constexpr std::uint64_t effects_seed = 0x5EEDF0CCull;
// Holes sit this far off their surface (the view also pulls them forward in depth).
constexpr float hole_lift = 0.004f;
// Blasts far larger or smaller than the tuned one stay within these scales.
constexpr float least_blast_scale = 0.25f;
constexpr float most_blast_scale = 8.0f;
// A big blast adds particles up to this many times the tuned count; beyond, they grow instead.
constexpr float most_blast_count = 2.0f;

// The plane through `at` facing along unit `normal`, as Particle::surface holds it.
glm::vec4 plane(const glm::vec3& at, const glm::vec3& normal) {
    // With a unit normal, dot(normal, p) + w is the signed distance of p: a floor at y = 2 gives w
    // = -2, and a point at y = 5 comes out at 3.
    return {normal, -glm::dot(normal, at)};
}

glm::vec3 direction_of(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

// Moves linearly from `size` to `size * grow` over the life: with size 0.2 and grow 3, a life() of
// 0.5 gives 0.2 * 2 = 0.4.
float Particle::radius() const {
    return size * glm::mix(1.0f, look ? look->grow : 1.0f, std::clamp(life(), 0.0f, 1.0f));
}

glm::vec4 Particle::color() const {
    if (!look) return glm::vec4(1.0f);
    glm::vec4 c = glm::mix(look->color, look->fade_to, std::clamp(life(), 0.0f, 1.0f));
    c = glm::vec4(glm::min(glm::vec3(c) * tint, glm::vec3(1.0f)), c.a);
    // Fading in goes by age, not by share of life: with fade_in 0.2, an age of 0.05 has a quarter
    // of the alpha.
    if (look->fade_in > 0.0f) c.a *= std::min(1.0f, age / look->fade_in);
    return c;
}

ParticleSystem::ParticleSystem(EffectTuning tuning)
    : tuning_(std::move(tuning)), random_(effects_seed) {}

void ParticleSystem::set_tuning(EffectTuning tuning) {
    // Comes before the new tuning is moved in, because live particles and marks point at looks
    // within the old one.
    clear();
    tuning_ = std::move(tuning);
}

// Leaves `seen_` alone, so past events are not played again; update() resets it when the event
// serials start over.
void ParticleSystem::clear() {
    particles_.clear();
    holes_.clear();
    scorches_.clear();
    trails_.clear();
    random_.seed(effects_seed);
    started_ = false;
    muzzle_ = glm::vec3(0.0f);
}

float ParticleSystem::opacity(const BulletHole& hole) const {
    const DecalTuning& d = hole.look ? *hole.look : tuning_.bullet_holes;
    const float left = d.lifetime - static_cast<float>(now_ - hole.born);
    if (left <= 0.0f) return 0.0f;
    // With a lifetime of 20, a fade of 5 and an age of 18, 2 are left and the mark shows at 2 / 5
    // = 0.4 of its alpha. A fade of 0 keeps it full until it ends.
    return d.color.a * (d.fade > 0.0f ? std::clamp(left / d.fade, 0.0f, 1.0f) : 1.0f);
}

void ParticleSystem::update(const World& world, const glm::vec3& muzzle) {
    const double now = world.time();
    // Another world (its serials start again): a fresh start. Time running back (a scene's
    // clock set back) clears what shows, and the events seen stay seen.
    const auto* events = world.find_service<shooter::CombatEvents>();
    if (events && events->last_serial() < seen_) {
        clear();
        seen_ = 0;
    } else if (started_ && now < now_) {
        clear();
    }
    const float seconds = started_ ? static_cast<float>(now - now_) : 0.0f;
    now_ = now;
    started_ = true;
    // Runs before events are taken, so particles born in this update end it at age 0.
    simulate(seconds);
    // What burns at the muzzle rides on it as the weapon kicks and sways.
    const glm::vec3 moved = muzzle - muzzle_;
    muzzle_ = muzzle;
    for (Particle& p : particles_) {
        if (p.in_eye) p.position += moved;
    }
    if (events) {
        for (const CombatEvent& e : events->since(seen_)) take(e, world, muzzle);
        seen_ = events->last_serial();
    }
    trail(world, seconds);
    keep(holes_);
    keep(scorches_);
}

float ParticleSystem::pick(const Spread& s) {
    // An empty or reversed spread gives `min` and draws nothing from the random stream.
    return s.max > s.min ? random_.range_float(s.min, s.max) : s.min;
}

// An even z and an even angle spread directions evenly over the sphere. The max() guards the root
// against a slightly negative rounding result.
glm::vec3 ParticleSystem::random_direction() {
    const float z = random_.range_float(-1.0f, 1.0f);
    const float a = random_.range_float(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The cone blends from straight along `direction` (0) to anywhere (1). Speed and offset follow
// `scale`; size follows `size_scale`, or `scale` when that is 0. Each particle stores the address
// of `look`, so it must be a member of the tuning and not a temporary.
void ParticleSystem::burst(const EmitterTuning& look, int count, const glm::vec3& at,
                           const glm::vec3& direction, float scale, bool in_eye,
                           const glm::vec3& tint, float size_scale, const glm::vec4& surface) {
    for (int i = 0; i < count; ++i) {
        glm::vec3 way = random_direction();
        // A narrow cone stays on the open side of the surface it comes off.
        if (look.cone < 1.0f && glm::dot(way, direction) < 0.0f) way = -way;
        glm::vec3 heading = glm::mix(direction, way, look.cone);
        const float length = glm::length(heading);
        heading = length > 1e-4f ? heading / length : way;
        Particle& p = particles_.emplace_back();
        p.look = &look;
        p.in_eye = in_eye;
        p.position = at + heading * (look.offset * scale);
        p.velocity = heading * (pick(look.speed) * scale);
        p.lifetime = pick(look.lifetime);
        p.size = pick(look.size) * (size_scale > 0.0f ? size_scale : scale);
        p.tint = tint;
        p.surface = surface;
    }
    // New particles sit at the end, so the oldest go first: with a limit of 500, 480 alive and 60
    // added, the first 40 are removed.
    const auto most = static_cast<std::size_t>(std::max(tuning_.max_particles, 0));
    if (particles_.size() > most)
        particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(
                                                                      particles_.size() - most));
}

void ParticleSystem::take(const CombatEvent& e, const World& world, const glm::vec3& muzzle) {
    const EffectTuning& t = tuning_;
    const glm::vec3 along = direction_of(e.from, e.to);
    switch (e.kind) {
        case CombatEventKind::shot: {
            if (e.by_player) {
                // This flash lives in the eye's own space, where the muzzle is given, hence the
                // fixed direction and the in_eye flag.
                burst(t.player_flash, t.player_flash.count, muzzle, {0, 0, 1}, 1.0f, true);
                // The smoke lives in the world, drawn through the scene's projection: it starts
                // where that projection shows the muzzle the hands' own projection draws.
                const Camera* eye = Camera::main(world);
                const glm::vec3 from = eye ? eye->transform().transform_point(
                                                 held_point_in_scene(muzzle, eye->field_of_view))
                                           : e.from;
                burst(t.player_smoke, t.player_smoke.count, from, along);
            } else {
                burst(t.muzzle_flash, t.muzzle_flash.count, e.from, along);
                burst(t.muzzle_smoke, t.muzzle_smoke.count, e.from, along);
            }
            const GameObject* struck = e.struck.get();
            glm::vec3 tint(1.0f);
            if (struck && (e.surface == HitSurface::solid || e.surface == HitSurface::board)) {
                // Particle::color() multiplies the tint by the look's colour, so the wanted colour
                // is divided by the dust's first: 0.3 over a dust of 0.6 gives 0.5, and 0.5 * 0.6
                // is 0.3 again. The floor of 0.01 avoids dividing by zero.
                if (const auto colour = dust_colour_of(*struck, t))
                    tint = *colour / glm::max(glm::vec3(t.dust.color), glm::vec3(0.01f));
            }
            const glm::vec4 wall = plane(e.to, e.normal);
            if (e.surface == HitSurface::solid) {
                burst(t.dust, t.dust.count, e.to, e.normal, 1.0f, false, tint, 0.0f, wall);
                burst(t.chips, t.chips.count, e.to, e.normal, 1.0f, false, tint, 0.0f, wall);
            } else if (e.surface == HitSurface::board) {
                burst(t.chips, t.chips.count, e.to, e.normal, 1.0f, false, tint, 0.0f, wall);
            } else if (e.surface == HitSurface::metal) {
                // Sparks glance off the way the shot was going.
                const glm::vec3 off = glm::reflect(along, e.normal) + e.normal * 0.5f;
                burst(t.sparks, t.sparks.count, e.to, glm::normalize(off), 1.0f, false,
                      glm::vec3(1.0f), 0.0f, wall);
            }
            const bool hard = e.surface == HitSurface::solid || e.surface == HitSurface::metal;
            // A body's box is not where its limbs are drawn: a hole there would float.
            if (e.by_player && hard && !(struck && on_body(*struck)))
                mark(holes_, t.bullet_holes, e.to, e.normal, pick(t.bullet_holes.size), e.time,
                     struck);
            break;
        }
        case CombatEventKind::hit:
            if (e.surface != HitSurface::board)
                burst(t.blood, t.blood.count, e.to, glm::normalize(e.normal - along * 0.5f));
            break;
        case CombatEventKind::explosion: {
            const float scale = std::clamp(e.radius / std::max(t.blast_radius, 0.01f),
                                           least_blast_scale, most_blast_scale);
            // Count grows with the scale up to a limit: a radius three times the tuned one gives
            // scale 3 but more = 2, so a count of 10 becomes 20.
            const float more = std::clamp(scale, 1.0f, most_blast_count);
            // Needed before the bursts, which carry the ground plane; it stays all zero when no
            // ground was marked.
            const glm::vec4 ground = scorch(e, world);
            for (const EmitterTuning* look : {&t.blast_smoke, &t.blast_fire, &t.blast_debris}) {
                const int count =
                    static_cast<int>(std::lround(static_cast<float>(look->count) * more));
                burst(*look, count, e.from, {0, 1, 0}, scale, false, glm::vec3(1.0f),
                      std::pow(scale, look->blast_growth), ground);
            }
            break;
        }
        default:
            break;
    }
}

void ParticleSystem::mark(std::vector<BulletHole>& marks, const DecalTuning& look,
                          const glm::vec3& at, const glm::vec3& normal, float size, double born,
                          const GameObject* on) {
    if (look.cap <= 0) return;
    BulletHole& h = marks.emplace_back();
    h.look = &look;
    h.position = at + normal * hole_lift;
    h.normal = normal;
    h.size = size;
    h.angle = random_.range_float(0.0f, glm::two_pi<float>());
    h.born = born;
    if (on) {
        h.on = Ref<GameObject>(const_cast<GameObject&>(*on));
        h.attached = true;
        // Kept in the object's own space so that keep() can put the mark back on the object after
        // it moves or turns.
        h.local_position = on->transform().inverse_transform_point(h.position);
        h.local_normal = glm::inverse(on->transform().rotation()) * h.normal;
    }
    const auto cap = static_cast<std::size_t>(look.cap);
    if (marks.size() > cap)
        marks.erase(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(marks.size() - cap));
}

glm::vec4 ParticleSystem::scorch(const CombatEvent& e, const World& world) {
    const ScorchTuning& s = tuning_.scorch_marks;
    if (e.radius <= 0.0f) return glm::vec4(0.0f);
    // One size is picked per blast, as a share of its radius, then capped: 0.5 of a radius of 6 is
    // 3, and a `most` of 2 cuts it to 2.
    const float radius = std::min(pick(s.mark.size) * e.radius, s.most);
    glm::vec4 ground(0.0f);
    for (const ScorchPlace& place : scorch_places(world, e.from, e.radius, radius, s)) {
        if (place.ground) ground = plane(place.point, place.normal);
        mark(scorches_, s.mark, place.point, place.normal, place.radius, e.time, place.on);
    }
    return ground;
}

// Rebuilds the list from the missiles found now, so a trail whose missile is gone, disabled or
// about to be destroyed is dropped.
void ParticleSystem::trail(const World& world, float seconds) {
    std::vector<Trail> kept;
    for (weapons::Missile* missile : world.find_all<weapons::Missile>()) {
        GameObject& object = missile->game_object();
        if (!missile->is_active_and_enabled() || object.destroy_pending()) continue;
        const glm::vec3 at = object.transform().position();
        auto it = std::find_if(trails_.begin(), trails_.end(),
                               [&](const Trail& t) { return t.missile.get() == &object; });
        // A missile seen for the first time starts at its present place, so its first smoke
        // gathers there rather than along a stretch.
        Trail trail = it != trails_.end() ? *it : Trail{Ref<GameObject>(object), at};
        const glm::vec3 back = -direction_of(trail.last, at);
        // Smoke spreads along the stretch flown since the last frame, so a fast missile leaves
        // an unbroken trail.
        trail.smoke_due += tuning_.missile_smoke.rate * seconds;
        // Whole particles come out and the fraction waits: 0.8 due gives none, the next frame's
        // 1.6 gives one and leaves 0.6.
        const int smoke = static_cast<int>(trail.smoke_due);
        trail.smoke_due -= static_cast<float>(smoke);
        for (int i = 0; i < smoke; ++i) {
            // Runs from just past the last position to the present one: 4 puffs sit at 0.25, 0.5,
            // 0.75 and 1, so the old end is not filled twice.
            const float k = static_cast<float>(i + 1) / static_cast<float>(smoke);
            burst(tuning_.missile_smoke, 1, glm::mix(trail.last, at, k), back);
        }
        trail.flame_due += tuning_.missile_flame.rate * seconds;
        const int flame = static_cast<int>(trail.flame_due);
        trail.flame_due -= static_cast<float>(flame);
        burst(tuning_.missile_flame, flame, at, back);
        trail.last = at;
        kept.push_back(trail);
    }
    trails_ = std::move(kept);
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        const EmitterTuning& look = *p.look;
        if (!p.in_eye) p.velocity.y -= look.gravity * seconds;
        // The floor at 0 lets strong drag stop a particle in a long frame instead of reversing it:
        // drag 4 over 0.5 seconds would give a factor of -1.
        p.velocity *= std::max(0.0f, 1.0f - look.drag * seconds);
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::keep(std::vector<BulletHole>& marks) {
    std::erase_if(marks, [&](const BulletHole& h) {
        const double age = now_ - h.born;
        const float lifetime = (h.look ? *h.look : tuning_.bullet_holes).lifetime;
        if (age > lifetime || age < 0.0) return true;
        if (!h.attached) return false;
        // A mark on an object goes once its reference is empty or the object is inactive; an
        // unattached one waits for its lifetime.
        const GameObject* on = h.on.get();
        return !on || !on->active_in_hierarchy();
    });
    for (BulletHole& h : marks) {
        if (const GameObject* on = h.on.get()) {
            h.position = on->transform().transform_point(h.local_position);
            h.normal = on->transform().rotation() * h.local_normal;
        }
    }
}

}  // namespace lf
