// CameraPan: turns its object slowly about the vertical, in real time so that a paused game's
// backdrop still moves: the main menu's camera circling a mission yard behind its panels.
#pragma once

#include "engine/core/component.h"

namespace lf {

class CameraPan : public Behaviour {
  public:
    float degrees_per_second = 4.0f;

    void update() override;

    template <class V>
    static void fields(V& v) {
        v("degrees_per_second", &CameraPan::degrees_per_second);
    }
};

}  // namespace lf
