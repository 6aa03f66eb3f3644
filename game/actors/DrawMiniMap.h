// DrawMiniMap: the mini-map in the overlay pass, the map camera's picture drawn through its
// material into a 128 x 128 pixel square 40 pixels from the left and 60 from the top.
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/overlay.h"

class DrawMiniMap : public lf::Behaviour {
  public:
    static constexpr lf::ScreenRect place{40.0f, 60.0f, 128.0f, 128.0f};

    lf::RenderTexture miniMapTexture;
    lf::Material miniMapMaterial;

    void on_overlay() override;

    template <class V>
    static void fields(V& v) {
        v("miniMapTexture", &DrawMiniMap::miniMapTexture);
        v("miniMapMaterial", &DrawMiniMap::miniMapMaterial);
    }
};
