// UI_helpingHand: the mission's defuse prompt and progress.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class UI_helpingHand : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_UIHelpingHand = *this; }
};
