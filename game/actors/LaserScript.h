// LaserScript: a thin red beam (`beamWidth` 0.03) from its object along its forward to the first
// surface within `rayDistance`, with the laser circle placed on that surface along its normal;
// with nothing in reach the beam is drawn `missLength` (5000) units long and the circle is hidden.
// The beam's line renderer is its own, added at its start, with points in the object's local space.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

class LaserScript : public lf::Behaviour {
  public:
    static constexpr const char* beam_shader = "Particles/Additive";

    lf::Color c1{1.0f, 0.0f, 0.0f, 1.0f};
    lf::Color c2{1.0f, 0.0f, 0.0f, 1.0f};
    lf::Ref<lf::LineRenderer> lineRenderer;
    lf::TextureRef laserTexture;
    float rayDistance = 600.0f;
    lf::Ref<lf::GameObject> laserCircle;
    float beamWidth = 0.03f;
    float missLength = 5000.0f;

    void start() override;
    void update() override;

    template <class V>
    static void fields(V& v) {
        v("c1", &LaserScript::c1);
        v("c2", &LaserScript::c2);
        v("lineRenderer", &LaserScript::lineRenderer);
        v("laserTexture", &LaserScript::laserTexture);
        v("rayDistance", &LaserScript::rayDistance);
        v("laserCircle", &LaserScript::laserCircle);
        v("beamWidth", &LaserScript::beamWidth);
        v("missLength", &LaserScript::missLength);
    }

  private:
    void show_circle(bool shown);

    lf::Ref<lf::LineRenderer> beam_;
};
