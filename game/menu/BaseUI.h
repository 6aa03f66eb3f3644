// BaseUI: the bare click pattern, with nothing to do after the wait; the base of the mission's
// game-over and pause panels.
#pragma once

#include <string>

#include "engine/core/component.h"

class BaseUI : public lf::Behaviour {
  public:
    void ButtonClicked(std::string name);

    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &BaseUI::ButtonClicked);
    }
};
