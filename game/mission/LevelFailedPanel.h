// LevelFailedPanel: the failure panel. Shown the first time, it plays the failure voice and stops
// game time.
#pragma once

#include "engine/core/component.h"

class LevelFailedPanel : public lf::Behaviour {
  public:
    void awake() override;
    void on_enable() override;

  private:
    bool stopped_ = false;
};
