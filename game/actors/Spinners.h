// Spinning props. RotateNala and RotateNali turn about their own up axis at `speed` degrees per
// second, a speed that someone else sets and that dies away by 10 every frame; RotateThisGO turns
// 50 degrees about the world up axis every frame, whatever the frame rate.
#pragma once

#include "engine/core/component.h"

class DecayingSpinner : public lf::Behaviour {
  public:
    static constexpr float decay_per_frame = 10.0f;

    float speed = 0.0f;  // degrees per second
    bool reverse = false;

    void start() override { speed = 0.0f; }
    void update() override;

    template <class V>
    static void fields(V& v) {
        v("speed", &DecayingSpinner::speed);
        v("reverse", &DecayingSpinner::reverse);
    }
};

class RotateNala final : public DecayingSpinner {};
class RotateNali final : public DecayingSpinner {};

class RotateThisGO : public lf::Behaviour {
  public:
    static constexpr float degrees_per_frame = 50.0f;

    void update() override;
};
