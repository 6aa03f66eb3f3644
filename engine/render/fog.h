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

    // The first active and enabled fog; null when the world has none.
    static const Fog* current(const World& world);
    // How much of something `distance` away the fog hides, 0 (clear) to 1 (hidden).
    static float amount(float density, float distance);
    // How far a world's fog lets a player make something out: hidden less than half.
    static float seeing_distance(const World& world);

    template <class V>
    static void fields(V& v) {
        v("color", &Fog::color);
        v("density", &Fog::density);
    }
};

}  // namespace lf
