// AITurret: an automatic gun that never turns. Every wake interval it either looks for a target
// (when it has none) or drops the one it has. It looks only while the player is nearer than
// `player_distance` (40 units unless its template says otherwise): the first collider on the local
// player's layer within view range that a line from the turret to one unit above it reaches first.
// While it has a target it fires its Shooter in every frame in which the target lies within the
// fire angle of its forward, horizontally.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace lf::shooter {

class Shooter;

class AITurret : public Behaviour {
  public:
    // Whatever holds this in its name is never a target (turrets of the same kind).
    static constexpr const char* never_target = "SimpleAITurret";

    float wake_interval = 1.0f;  // seconds of game time
    // The player must be nearer than this for the turret to look for targets.
    float player_distance = 40.0f;
    float view_range = 30.0f;
    float fire_angle = 10.0f;  // degrees either side of its forward
    int local_player_layer = 8;
    Ref<Shooter> shooter;  // the first Shooter on this object or below it when unset

    void start() override;
    void update() override;

    bool has_target() const { return target_.alive(); }
    Collider* target() const { return target_.get(); }

    template <class V>
    static void fields(V& v) {
        v("wake_interval", &AITurret::wake_interval);
        v("player_distance", &AITurret::player_distance);
        v("view_range", &AITurret::view_range);
        v("fire_angle", &AITurret::fire_angle);
        v("local_player_layer", &AITurret::local_player_layer);
        v("shooter", &AITurret::shooter);
    }

  private:
    void wake();
    Collider* find_target() const;
    bool in_fire_angle(const Collider& target) const;

    Ref<Collider> target_;
    double next_wake_ = 0.0;
};

}  // namespace lf::shooter
