// RootMotionOff: an animator state behaviour that turns root motion off while its state plays
// and back on as the state is left.
#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/state_behaviour.h"

class RootMotionOff : public lf::StateBehaviour {
  public:
    float ColliderTestTime = 0.0f;

    void on_state_enter(lf::Animator& animator) override { animator.apply_root_motion = false; }
    void on_state_exit(lf::Animator& animator) override { animator.apply_root_motion = true; }

    template <class V>
    static void fields(V& v) {
        v("ColliderTestTime", &RootMotionOff::ColliderTestTime);
    }
};
