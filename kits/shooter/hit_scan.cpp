/*
 * Resolves an instant shot from ray to aftermath. first_struck picks the nearest thing hit, from
 * both the physics colliders and the posed hit volumes of animated bodies; hit_scan then reports a
 * player hit, sends the damage, plays the impact sound, records the events and spawns the effects.
 * The order matters, since the kill test compares the handler before and after the damage.
 * HitScanBullet wraps the same shot in an object that fires as it wakes and then removes itself.
 */
#include "kits/shooter/hit_scan.h"

#include <algorithm>
#include <optional>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_volumes.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/surface.h"

namespace lf::shooter {

namespace {

void play_impact_sound(const ImpactSounds& sounds, const GameObject& struck, const glm::vec3& point,
                       bool player, bool body) {
    auto& audio = world().service<AudioService>();
    // The player's own hit sound is played without a position, and it takes precedence over body,
    // metal and wall.
    if (player) {
        audio.play_effect(sounds.player.name, "PlayerHit");
        return;
    }
    const ClipRef& clip = body                                   ? sounds.body
                          : surface_of(struck) == Surface::metal ? sounds.metal
                                                                 : sounds.wall;
    audio.play_effect(clip.name, "Impact", point);
}

// Climbs the parents as send_damage does, but looks for a DamageHandler in particular, because the
// kill test needs its health. Damage may also be taken by some other component, and then this can
// be null.
DamageHandler* handler_of(GameObject& object) {
    for (GameObject* at = &object; at; at = at->parent()) {
        if (auto* handler = at->get_component<DamageHandler>()) return handler;
    }
    return nullptr;
}

struct Struck {
    GameObject* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    bool flesh = false;  // a body's hit volume, whatever takes its damage
    bool board = false;  // a target board's hit volume: it takes the shot but does not bleed
};

// What the shot lands on first: level geometry and props as physics sees them, animated bodies
// by their hit volumes (their zones' colliders stand aside).
std::optional<Struck> first_struck(World& here, const HitScanShot& shot) {
    const LayerMask layers(static_cast<std::uint32_t>(shot.layers));
    // Trigger volumes are zones, not bodies: a shot passes through them.
    const auto hits = here.service<Physics>().raycast_all(shot.origin, shot.direction, shot.range,
                                                          layers, QueryTriggers::ignore);
    const std::vector<HitVolumes*> bodies = here.find_all<HitVolumes>();
    std::optional<Struck> best;
    // Distance to the best hit so far; it only shrinks, so whatever replaces `best` must be
    // nearer.
    float limit = shot.range;
    // The bodies whose hit zone the shot crosses: only they are posed for it.
    std::vector<HitVolumes*> crossed;
    // Relies on the hits coming nearest first: the loop stops at the first collider that is not a
    // body's zone. Zones beyond that collider are never noted, so their bodies are not posed for
    // nothing.
    for (const RaycastHit& hit : hits) {
        GameObject& object = hit.collider->game_object();
        const auto body = std::find_if(bodies.begin(), bodies.end(),
                                       [&](const HitVolumes* b) { return b->is_zone(object); });
        if (body != bodies.end()) {
            crossed.push_back(*body);
            continue;
        }
        best = Struck{&object, hit.point, hit.normal};
        limit = hit.distance;
        break;
    }
    for (HitVolumes* body : bodies) {
        const bool zoned = body->zone.assigned();
        // A body without a zone cannot be ruled out this way, so it is always tested.
        if (zoned && std::find(crossed.begin(), crossed.end(), body) == crossed.end()) continue;
        if (!body->takes_hits(layers)) continue;
        // With a wall at 20 and a body struck at 12, the body wins and limit becomes 12; another
        // body at 15 is then out of reach.
        if (auto v = body->raycast(shot.origin, shot.direction, limit)) {
            best = Struck{&body->struck(), v->point, v->normal, body->flesh, !body->flesh};
            limit = v->distance;
        }
    }
    return best;
}

}  // namespace

bool hit_scan(const HitScanShot& shot) {
    World& here = world();
    CombatEvents& events = here.service<CombatEvents>();
    const auto hit = first_struck(here, shot);
    CombatEvent fired;
    fired.kind = CombatEventKind::shot;
    fired.by_player = shot.by_player;
    fired.from = shot.origin;
    // The end point of a miss, replaced below by the struck point. It lies exactly `range` away
    // only if the direction has unit length.
    fired.to = shot.origin + shot.direction * shot.range;
    if (!hit) {
        events.record(fired);
        return false;
    }
    GameObject& struck = *hit->object;
    // Judged by the root's name, so a hit on any child object of the player counts.
    const bool player = struck.root().name() == player_name;
    fired.to = hit->point;
    fired.normal = hit->normal;
    fired.struck = struck;
    if (player) {
        CombatEvent hurt = fired;
        hurt.kind = CombatEventKind::player_hurt;
        events.record(hurt);
        // The game's step must not cost the shot its own damage and effects.
        if (auto& report = hooks().player_hit) {
            try {
                report(struck, shot.player_damage);
            } catch (const std::exception& e) {
                here.log().error(std::string("exception in player hit: ") + e.what());
            }
        }
    }
    const DamageHandler* handler = handler_of(struck);
    // Read before send_damage changes it: a handler already at zero or dying can still give a hit
    // event, but not a second kill.
    const bool was_alive = handler && handler->health > 0.0f && !handler->dying();
    const bool body = send_damage(struck, shot.damage);
    play_impact_sound(shot.sounds, struck, hit->point, player, (body || hit->flesh) && !hit->board);
    // The board is tested first because it can take damage as well, which would otherwise make it
    // a body.
    fired.surface = hit->board                             ? HitSurface::board
                    : body || player || hit->flesh         ? HitSurface::body
                    : surface_of(struck) == Surface::metal ? HitSurface::metal
                                                           : HitSurface::solid;
    events.record(fired);
    // The player is left out, having had a player_hurt event above. For others the order is shot,
    // hit, then kill, so a reader sees the cause before its result.
    if (body && !player) {
        CombatEvent landed = fired;
        landed.kind = CombatEventKind::hit;
        events.record(landed);
        if (was_alive && (handler->health <= 0.0f || handler->dying())) {
            landed.kind = CombatEventKind::kill;
            events.record(landed);
        }
    }
    // Effects face out of the surface they hit.
    const glm::quat facing = glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), hit->normal);
    for (const TemplateRef& effect : shot.impact_effects) {
        if (effect.empty()) continue;
        GameObject* made = here.instantiate(effect.name, hit->point, facing);
        // A lifetime of zero or less schedules no removal for the effect.
        if (made && shot.impact_lifetime > 0.0f) here.destroy(*made, shot.impact_lifetime);
    }
    return true;
}

void HitScanBullet::awake() {
    // The shot leaves from the transform as it stands on waking, so the object must be placed and
    // turned before then. The values fill HitScanShot by position and must follow the order of its
    // fields.
    hit_scan({transform().position(),
              transform().forward(),
              range,
              damage,
              layers,
              impact_effects,
              impact_lifetime,
              {wall_hit_sound, metal_hit_sound, body_hit_sound, player_hit_sound},
              player_damage});
    world().destroy(game_object());
}

}  // namespace lf::shooter
