// Scene-editor markers: in the editor a red sphere of radius 0.1 (DrawFakeImage) or a green one
// of radius 0.4 (DrawFakeImage1) shows where they sit; in the game they do nothing.
#pragma once

#include "engine/core/component.h"

class DrawFakeImage : public lf::Behaviour {
  public:
    static constexpr float marker_radius = 0.1f;
};

class DrawFakeImage1 : public lf::Behaviour {
  public:
    static constexpr float marker_radius = 0.4f;
};
