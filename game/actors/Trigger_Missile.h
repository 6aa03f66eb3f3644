// Trigger_Missile: makes a missile home in on the player. It lights its flame effect each time
// it becomes active and, in every physics step, moves straight toward the object named
// "PlayerControllerPOS" at `step` units per second without overshooting. It never turns; the
// weapon kit's Missile on the same object sets it off on contact.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Trigger_Missile : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> Missile_Particle;
    float step = 0.0f;

    void on_enable() override;
    void fixed_update() override;

    template <class V>
    static void fields(V& v) {
        v("Missile_Particle", &Trigger_Missile::Missile_Particle);
        v("step", &Trigger_Missile::step);
    }
};
