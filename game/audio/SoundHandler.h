// SoundHandler: puts its object's audio source at full volume when it first becomes active.
#pragma once

#include "engine/core/component.h"

class SoundHandler : public lf::Behaviour {
  public:
    void awake() override;
};
