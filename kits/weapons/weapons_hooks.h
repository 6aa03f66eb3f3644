// WeaponsHooks: where the game plugs its own calls into the weapon kit, one set per world.
// The kit never names game code; the game fills these in (say, when its mission controller
// wakes) and the kit calls them at the moments documented on each.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/world.h"

namespace lf {
class Collider;
}

namespace lf::weapons {

// The root object whose colliders count as the player's.
inline constexpr std::string_view player_root_name = "PlayerController";

class WeaponsHooks : public WorldService {
  public:
    explicit WeaponsHooks(World&) {}

    // Once for every collider caught in an explosion whose root object is the player, with the
    // blast's `player_damage`, right before the kit's own damage and push for that collider.
    // Empty: no call.
    std::function<void(Collider&, float player_damage)> player_collider_hit;
};

inline WeaponsHooks& hooks() {
    return world().service<WeaponsHooks>();
}

}  // namespace lf::weapons
