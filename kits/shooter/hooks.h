// ShooterHooks: the places where the game plugs its own steps into the shooter kit, one set per
// world (the kit never names game classes). Set them once, e.g. when the mission starts; they
// outlive scenes, so capture Refs or reach singletons inside, never pointers to scene objects.
#pragma once

#include <functional>

#include "engine/core/world.h"

namespace lf::shooter {

class DamageHandler;

class ShooterHooks final : public WorldService {
  public:
    explicit ShooterHooks(World&) {}

    // A damage handler dies: runs after its death sound, before its death objects and its
    // respawn or removal.
    std::function<void(DamageHandler&)> death_report;
    // A hit-scan shot hit a collider (on `hit`) whose root object is "PlayerController", with
    // the shot's `player_damage`: runs before the damage message and the impact effects.
    std::function<void(GameObject& hit, float player_damage)> player_hit;
};

inline ShooterHooks& hooks() {
    return world().service<ShooterHooks>();
}

// The player's root object; turrets, bullets and handlers know the player by this name.
inline constexpr const char* player_name = "PlayerController";

}  // namespace lf::shooter
