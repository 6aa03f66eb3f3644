#include "kits/weapons/explosive_damage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "kits/shooter/combat_events.h"
#include "kits/weapons/weapons_hooks.h"

namespace lf::weapons {

namespace {

bool within(const GameObject& object, const GameObject& tree) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == &tree) return true;
    }
    return false;
}

// Every collider whose shape reaches into the sphere (trigger volumes too: the player's trigger
// capsule is one of the player's colliders), outside the blast's own tree.
// Removal waits for the end of the frame, so these stay valid through the blast.
std::vector<Collider*> caught_colliders(const GameObject& blast, glm::vec3 centre, float radius,
                                        LayerMask layers) {
    std::vector<Collider*> caught;
    for (Collider* c : blast.world().service<Physics>().overlap_sphere(centre, radius, layers)) {
        if (!within(c->game_object(), blast)) caught.push_back(c);
    }
    return caught;
}

// The hit object, or the nearest parent that takes the damage message.
void send_damage(GameObject& hit, float amount) {
    for (GameObject* o = &hit; o; o = o->parent()) {
        if (o->world().send_message(*o, damage_message, amount, false)) return;
    }
}

// The body the collider belongs to: a Rigidbody on its object or the nearest parent.
Rigidbody* body_of(Collider& collider) {
    for (GameObject* o = &collider.game_object(); o; o = o->parent()) {
        if (auto* body = o->get_component<Rigidbody>()) return body;
    }
    return nullptr;
}

// An impulse away from the centre, full at the centre and fading to nothing at the radius. It
// lands where the blast meets the collider, so a blast off to one side also spins the body.
void push(Collider& collider, glm::vec3 centre, float radius, float force) {
    Rigidbody* body = body_of(collider);
    if (!body || !body->is_active_and_enabled()) return;
    const glm::vec3 away = body->transform().position() - centre;
    const float distance = glm::length(away);
    // A body sitting on the centre has no direction away from it: it goes up.
    const glm::vec3 direction = distance > 1e-5f ? away / distance : glm::vec3(0, 1, 0);
    const float falloff = radius > 0.0f ? std::max(0.0f, 1.0f - distance / radius) : 0.0f;
    const glm::vec3 at = collider.world().service<Physics>().closest_point(collider, centre);
    body->add_force_at_position(direction * (force * falloff), at, ForceMode::impulse);
}

}  // namespace

void ExplosiveDamage::start() {
    if (lifetime > 0.0f) invoke(&ExplosiveDamage::Explode, lifetime);
}

void ExplosiveDamage::Explode() {
    if (exploded_) return;
    exploded_ = true;
    cancel_invoke();
    const glm::vec3 centre = transform().position();
    const LayerMask mask(static_cast<std::uint32_t>(layers));
    // Per collider, not per object: a player caught with three colliders is hit three times.
    bool player_caught = false;
    for (Collider* collider : caught_colliders(game_object(), centre, radius, mask)) {
        GameObject& hit = collider->game_object();
        if (!player_caught && hit.root().name() == player_root_name) {
            // Once a blast, for whatever shows where the hurt came from.
            player_caught = true;
            shooter::CombatEvent hurt;
            hurt.kind = shooter::CombatEventKind::player_hurt;
            hurt.from = centre;
            hurt.to = hit.transform().position();
            world().service<shooter::CombatEvents>().record(hurt);
        }
        if (hooks().player_collider_hit && hit.root().name() == player_root_name) {
            call_safely("player collider hit",
                        [&] { hooks().player_collider_hit(*collider, player_damage); });
        }
        send_damage(hit, damage);
        push(*collider, centre, radius, force);
    }
    shooter::CombatEvent blast;
    blast.kind = shooter::CombatEventKind::explosion;
    blast.from = centre;
    blast.to = centre;
    blast.radius = radius;
    world().service<shooter::CombatEvents>().record(blast);
    world().service<AudioService>().play_effect(blast_sound.name, game_object().path(), centre,
                                                1.0f, Rolloff{10.0f, 150.0f});
    if (!explosion_effect.empty()) {
        world().instantiate(explosion_effect.name, centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    world().destroy(game_object());
}

}  // namespace lf::weapons
