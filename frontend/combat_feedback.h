// CombatFeedback: the window's reading of the world's CombatEvents. Each frame it takes the new
// events and keeps what the picture shows of them: short-lived shot effects in the world
// (tracers, soldiers' flinches; the particles are frontend/particles.h's) and the player's own
// feedback (when the player last fired, hit, killed, started a reload or drew a weapon, and who
// hurt the player lately). Effects live in game time, so a pause holds them where they are.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "kits/shooter/combat_events.h"

namespace lf {

class World;

enum class EffectKind { tracer, flinch };

struct ShotEffect {
    EffectKind kind = EffectKind::tracer;
    bool by_player = false;
    glm::vec3 at{0.0f};
    glm::vec3 to{0.0f};  // tracers: where the shot ended
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    double born = 0.0;
    float lifetime = 0.1f;
    Ref<GameObject> object;  // flinches: who flinches

    // 1 as it appears, falling to 0 at the end of its life.
    float strength(double now) const;
};

struct PlayerFeedback {
    static constexpr double never = -1e9;
    double last_shot = never;
    double last_hit = never;
    double last_kill = never;
    double reload_started = never;
    float reload_seconds = 0.0f;
    double switch_started = never;
    float switch_seconds = 0.0f;
    double last_empty_click = never;
    struct Hurt {
        glm::vec3 from{0.0f};
        double time = 0.0;
    };
    std::vector<Hurt> hurts;  // the last second's
};

class CombatFeedback {
  public:
    static constexpr float flash_seconds = 0.06f;  // the weapon in hand's flash
    static constexpr float tracer_seconds = 0.09f;
    static constexpr float flinch_seconds = 0.25f;
    static constexpr double hurt_seconds = 1.0;

    // Takes the events since the last call and drops what has run its course by now.
    void update(const World& world);
    // A fresh start (another scene): nothing shown, new events only.
    void clear();

    const std::vector<ShotEffect>& effects() const { return effects_; }
    const PlayerFeedback& player() const { return player_; }
    double now() const { return now_; }
    // How strongly the object flinches now, 0 when it does not.
    float flinch(const GameObject& object) const;

  private:
    void take(const shooter::CombatEvent& event);

    std::vector<ShotEffect> effects_;
    PlayerFeedback player_;
    std::uint64_t seen_ = 0;
    double now_ = 0.0;
};

}  // namespace lf
