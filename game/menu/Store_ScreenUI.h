// Store_ScreenUI: the newer menu's store screen.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class Store_ScreenUI : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_Store_ScreenUI = *this; }
};
