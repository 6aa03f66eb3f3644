// BombBeep: the planted bomb's beep, from where the bomb is, while it counts down and is not
// defused. The beeps come faster as its time runs out: the gap between two is `fastInterval`
// plus the rest of `slowInterval` scaled by the share of the countdown left to the power
// `curvePower`.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/asset_ref.h"

class BombBeep : public lf::Behaviour {
  public:
    lf::ClipRef beepSound;
    float slowInterval = 1.0f;   // seconds between beeps as the countdown starts
    float fastInterval = 0.15f;  // seconds between beeps as it ends
    float curvePower = 1.5f;
    float minDistance = 5.0f;    // heard at full volume this near
    float maxDistance = 150.0f;  // and not at all beyond this

    void update() override;
    // The gap after a beep with `left` of `full` seconds to go.
    float Interval(float left, float full) const;

    template <class V>
    static void fields(V& v) {
        v("beepSound", &BombBeep::beepSound);
        v("slowInterval", &BombBeep::slowInterval);
        v("fastInterval", &BombBeep::fastInterval);
        v("curvePower", &BombBeep::curvePower);
        v("minDistance", &BombBeep::minDistance);
        v("maxDistance", &BombBeep::maxDistance);
    }

  private:
    float full_ = 0.0f;       // the countdown's length as the beeping began
    double next_beep_ = 0.0;  // game time of the next beep
};
