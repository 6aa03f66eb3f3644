// Store_Inventroy: the wallet and inventory of the newer menu.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class Store_Inventroy : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_Store_Inventory = *this; }
};
