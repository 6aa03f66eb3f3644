// TopBarUI: the newer menu's top bar with the wallet display.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class TopBarUI : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_TopBarUI = *this; }
};
