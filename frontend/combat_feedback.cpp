/*
 * Turns the world's numbered combat events into timed effects and time stamps for the player's
 * feedback. update() reads the clock, passes the events after `seen_` to take(), then drops what
 * has expired. strength() and flinch() work out the fading from those times when asked, so no
 * effect is changed as it ages.
 */
#include "frontend/combat_feedback.h"

#include <algorithm>

#include "engine/core/world.h"

namespace lf {

using shooter::CombatEvent;
using shooter::CombatEventKind;
using shooter::HitSurface;

// Falls in a straight line: with a lifetime of 0.25, an effect 0.1 seconds old has 0.6 left. A
// lifetime of zero or less returns early, before the division.
float ShotEffect::strength(double now) const {
    if (lifetime <= 0.0f) return 0.0f;
    return std::clamp(1.0f - static_cast<float>((now - born) / lifetime), 0.0f, 1.0f);
}

// Leaves `seen_` alone, so events already taken are not shown again.
void CombatFeedback::clear() {
    effects_.clear();
    player_ = {};
}

void CombatFeedback::update(const World& world) {
    now_ = world.time();
    if (const auto* events = world.find_service<shooter::CombatEvents>()) {
        // A new world starts its serials again.
        if (events->last_serial() < seen_) {
            clear();
            seen_ = 0;
        }
        for (const CombatEvent& e : events->since(seen_)) take(e);
        seen_ = events->last_serial();
    }
    // An effect born later than now comes from a clock that has since gone back. Its negative age
    // would hold it at full strength until the clock caught up, so it goes too.
    std::erase_if(effects_,
                  [&](const ShotEffect& e) { return now_ - e.born > e.lifetime || now_ < e.born; });
    std::erase_if(player_.hurts, [&](const PlayerFeedback::Hurt& h) {
        return now_ - h.time > hurt_seconds || now_ < h.time;
    });
}

void CombatFeedback::take(const CombatEvent& e) {
    // The reference points into `effects_`, so it must be used before the next effect is added.
    auto add = [&](EffectKind kind, glm::vec3 at, float lifetime) -> ShotEffect& {
        ShotEffect& made = effects_.emplace_back();
        made.kind = kind;
        made.by_player = e.by_player;
        made.at = at;
        made.to = e.to;
        made.normal = e.normal;
        made.born = e.time;
        made.lifetime = lifetime;
        return made;
    };
    switch (e.kind) {
        case CombatEventKind::shot:
            if (e.by_player) player_.last_shot = e.time;
            add(EffectKind::tracer, e.from, tracer_seconds);
            break;
        case CombatEventKind::hit:
            if (e.by_player) player_.last_hit = e.time;
            // A body flinches; a target board just falls.
            if (e.struck.alive() && e.surface != HitSurface::board) {
                // The root is stored, so flinch() finds this effect only when asked about the root
                // object, not the part that was struck.
                add(EffectKind::flinch, e.to, flinch_seconds).object =
                    Ref<GameObject>(e.struck.get()->root());
            }
            break;
        case CombatEventKind::kill:
            if (e.by_player) player_.last_kill = e.time;
            break;
        case CombatEventKind::player_hurt:
            player_.hurts.push_back({e.from, e.time});
            break;
        case CombatEventKind::reload:
            player_.reload_started = e.time;
            player_.reload_seconds = e.seconds;
            break;
        case CombatEventKind::empty_click:
            player_.last_empty_click = e.time;
            break;
        case CombatEventKind::switch_weapon:
            player_.switch_started = e.time;
            player_.switch_seconds = e.seconds;
            // A draw ends the reload of the weapon put away.
            player_.reload_started = PlayerFeedback::never;
            break;
        case CombatEventKind::explosion:
            break;
    }
}

// Takes the strongest flinch rather than the sum, so several quick hits still stay within 1.
float CombatFeedback::flinch(const GameObject& object) const {
    float most = 0.0f;
    for (const ShotEffect& e : effects_) {
        if (e.kind == EffectKind::flinch && e.object.get() == &object)
            most = std::max(most, e.strength(now_));
    }
    return most;
}

}  // namespace lf
