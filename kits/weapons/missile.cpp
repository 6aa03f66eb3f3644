#include "kits/weapons/missile.h"

#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "kits/weapons/explosive_damage.h"

namespace lf::weapons {

namespace {

bool within(const GameObject& object, const GameObject* tree) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == tree) return true;
    }
    return false;
}

}  // namespace

void Missile::start() {
    last_position_ = transform().position();
}

void Missile::fixed_update() {
    if (game_object().destroy_pending()) return;
    Transform& t = transform();
    if (speed != 0.0f) {
        t.set_position(t.position() +
                       t.forward() * (speed * static_cast<float>(world().delta_time())));
    }
    // The stretch covered since the last step, whoever moved the missile along it. Trigger
    // volumes (zones, the player's trigger capsule) do not set it off.
    const glm::vec3 from = last_position_;
    const glm::vec3 to = t.position();
    last_position_ = to;
    const float length = glm::distance(from, to);
    if (length <= 0.0f) return;
    const auto hits = world().service<Physics>().raycast_all(
        from, (to - from) / length, length, LayerMask(static_cast<std::uint32_t>(layers)),
        QueryTriggers::ignore);
    for (const RaycastHit& hit : hits) {
        const GameObject& struck = hit.collider->game_object();
        if (within(struck, owner.get()) || within(struck, &game_object())) continue;
        // The blast goes off where the missile met the surface.
        t.set_position(hit.point);
        if (auto* blast = game_object().get_component<ExplosiveDamage>()) {
            blast->Explode();
        } else {
            world().destroy(game_object());
        }
        return;
    }
}

}  // namespace lf::weapons
