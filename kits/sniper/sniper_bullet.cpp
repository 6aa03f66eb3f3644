/*
 * Moves a bullet by one ray per physics step, ending its flight at the first struck object that
 * belongs neither to its owner nor to itself. Without such a hit it advances the full stretch and
 * adds it to the distance flown.
 */
#include "kits/sniper/sniper_bullet.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace lf::sniper {

namespace {

// A null tree matches nothing, so a bullet with no owner set skips only its own objects.
bool within(const GameObject& object, const GameObject* tree) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == tree) return true;
    }
    return false;
}

// The hit object, or the nearest parent that takes the damage message.
void send_damage(GameObject& hit, float amount) {
    for (GameObject* o = &hit; o; o = o->parent()) {
        if (o->world().send_message(*o, damage_message, amount, false)) return;
    }
}

}  // namespace

void SniperBullet::fixed_update() {
    // A bullet already due for removal must not strike a second time.
    if (game_object().destroy_pending()) return;
    Transform& t = transform();
    // At 400 units per second a 0.02 s step covers 8 units; with 996 of 1000 flown, the range cuts
    // that to 4.
    const float reach = std::max(
        0.0f, std::min(speed * static_cast<float>(world().delta_time()), range - travelled_));
    // Trigger volumes are not targets; the shooter's own body is flown through.
    const auto hits = world().service<Physics>().raycast_all(
        t.position(), t.forward(), reach, LayerMask::default_raycast(), QueryTriggers::ignore);
    // The first hit not skipped ends the flight, so the order of the hits decides what is struck.
    for (const RaycastHit& hit : hits) {
        GameObject& struck = hit.collider->game_object();
        if (within(struck, owner.get()) || within(struck, &game_object())) continue;
        t.set_position(hit.point);
        send_damage(struck, damage);
        if (!hit_sound.empty()) {
            world().instantiate(hit_sound.name, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        world().destroy(game_object());
        return;
    }
    t.set_position(t.position() + t.forward() * reach);
    travelled_ += reach;
    if (travelled_ >= range) world().destroy(game_object());
}

}  // namespace lf::sniper
