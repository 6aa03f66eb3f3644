// StateBehaviour: a component attached to an animator state rather than to an object. The
// Animator owns one instance per attachment, calls on_state_enter when its state is entered and
// on_state_exit when it is left. It hangs on no object: reach the object through the animator.
// A derived type is registered like any component, so controller files can name it.
#pragma once

#include "engine/core/component.h"

namespace lf {

class Animator;

class StateBehaviour : public Component {
  public:
    virtual void on_state_enter(Animator&) {}
    virtual void on_state_exit(Animator&) {}
};

}  // namespace lf
