// GameController: the mission controller of a mission scene.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class GameController : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_gameController = *this; }
};
