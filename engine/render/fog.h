// Fog: the haze of a scene, thickening with distance from the eye as 1 - exp(-(d * density)^2).
// The front end draws it, with the sky behind everything in its colour; anything that judges what a
// player can see reads it too, so a scene's fog is how far its sight lines reach.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace lf {

class World;

class Fog : public Behaviour {
  public:
    // A world without a Fog object is drawn with this.
    static constexpr float default_density = 0.012f;

    Color color{0.45f, 0.55f, 0.65f, 1.0f};
    float density = default_density;  // per unit of distance

    // The first active and enabled fog (a walk over the scene); null when the world has none.
    static Fog* current(const World& world);
    // How far `fog` lets a player make something out: hidden less than half. Null is a world
    // without a Fog object.
    static float seeing_distance(const Fog* fog);

    template <class V>
    static void fields(V& v) {
        v("color", &Fog::color);
        v("density", &Fog::density);
    }
};

}  // namespace lf
