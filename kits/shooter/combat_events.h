// CombatEvents: what the fighting did lately, one list per world: shots, the hits and kills
// they made, hits on the player, reloads, empty clicks, weapon switches and blasts. The kit records
// them as they happen; whatever shows or sounds them (the window's effects and HUD, the sound
// side) reads what came after the last serial it saw. Game logic never reads it back.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace lf::shooter {

enum class CombatEventKind {
    shot,           // from: the muzzle or eye, to: where it landed or gave out
    hit,            // a shot struck a body that takes damage (to, normal, struck)
    kill,           // that hit took the body's last health
    player_hurt,    // something hit the player; from: where it came from
    reload,         // a reload began; seconds: how long it takes
    empty_click,    // the trigger pulled on an empty clip
    switch_weapon,  // another weapon drawn; seconds: until it can fire
    explosion,      // a blast went off; from: its centre, radius: how far it reaches
};

// What a shot landed on: nothing within range, a plain surface, metal (surface_of, surface.h),
// a body that takes damage (the player's included), or a target board (a dummy, which falls to
// the shot but does not bleed).
enum class HitSurface { none, solid, metal, body, board };

struct CombatEvent {
    std::uint64_t serial = 0;
    CombatEventKind kind = CombatEventKind::shot;
    double time = 0.0;  // game time
    bool by_player = false;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    HitSurface surface = HitSurface::none;
    Ref<GameObject> struck;
    float seconds = 0.0f;
    float radius = 0.0f;
};

class CombatEvents final : public WorldService {
  public:
    // The list keeps this many; a reader that falls further behind misses the oldest.
    static constexpr std::size_t kept = 512;

    explicit CombatEvents(World& world) : world_(world) {}

    // Stamps the event with the next serial and the game time, and keeps it.
    void record(CombatEvent event);
    // The events after `serial`, oldest first.
    std::vector<CombatEvent> since(std::uint64_t serial) const;
    std::uint64_t last_serial() const { return next_serial_ - 1; }

  private:
    World& world_;
    std::vector<CombatEvent> events_;
    std::uint64_t next_serial_ = 1;
};

inline CombatEvents& combat_events() {
    return world().service<CombatEvents>();
}

}  // namespace lf::shooter
