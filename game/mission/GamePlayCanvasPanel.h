// GamePlayCanvasPanel: the mission's gameplay canvas.
// For now it registers itself in Game_Controller when it first becomes active.
#pragma once

#include "engine/core/component.h"
#include "game/core/Game_Controller.h"

class GamePlayCanvasPanel : public lf::Behaviour {
  public:
    void awake() override { Game_Controller::Instance().ref_GamePlayCanvas = *this; }
};
