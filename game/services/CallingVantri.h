// CallingVantri: starts the interstitial SDK — initialises it at creation and, before its first
// frame, asks it to serve the placement "interstitial" to a new WHandlerImpl.
#pragma once

#include "engine/core/component.h"

class CallingVantri : public lf::Behaviour {
  public:
    void awake() override;
    void start() override;
};
