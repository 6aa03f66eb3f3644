// LevelSurface: the texture laid over a level's solid boxes that have no model or renderer of
// their own (floors, walls, platforms). It covers its object and everything below it, the
// nearest surface winning, and is laid in world space so that boxes of any size tile evenly.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace lf {

class GameObject;

class LevelSurface : public Behaviour {
  public:
    TextureRef texture;
    float tile = 4.0f;  // units of the world per repeat of the texture
    Color color;        // multiplies the texture

    // The surface over `object`: its own, else its nearest ancestor's; null when none.
    static const LevelSurface* over(const GameObject& object);

    template <class V>
    static void fields(V& v) {
        v("texture", &LevelSurface::texture);
        v("tile", &LevelSurface::tile);
        v("color", &LevelSurface::color);
    }
};

}  // namespace lf
