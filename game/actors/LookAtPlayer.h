// LookAtPlayer: the bomb's trigger zone, which reports the bomb status.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class LookAtPlayer : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_BombStatus = *this; }
};
