// ArrowMove: scrolls the texture of a renderer's own material sideways with game time, so an arrow
// painted on it seems to run along (the u offset falls by 0.5 texture widths per second).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

class ArrowMove : public lf::Behaviour {
  public:
    float scrollSpeed = -0.5f;
    lf::Ref<lf::Renderer> rend;

    void update() override;

    template <class V>
    static void fields(V& v) {
        v("scrollSpeed", &ArrowMove::scrollSpeed);
        v("rend", &ArrowMove::rend);
    }
};
