// Backdrop: a model far outside the play area (a skyline, dunes, a refinery's towers) that gives
// the horizon a place. It has no collider and takes no part in the game: nothing walks on it,
// sees through it or is stopped by it. The front end draws it through a thinner share of the
// scene's fog, so that it shows as a hazy silhouette instead of vanishing, and a glowing one (a
// flare stack's flame) unlit, at full brightness.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/model.h"
#include "engine/scene/bounded.h"

namespace lf {

class Backdrop : public Behaviour {
  public:
    ModelName file;
    Color tint;
    // How much of the scene's fog density lies between the eye and the backdrop.
    Bounded<float, 0.0f, 1.0f> haze = 0.4f;
    // Up to this height its foot fades into the ground's whole fog, so that it stands on the
    // horizon instead of floating over a ground that has faded away.
    Bounded<float, 0.0f, 200.0f> mist_height = 12.0f;
    bool glow = false;
    // How much a glowing backdrop's brightness wavers, as a flame does, in game time.
    Bounded<float, 0.0f, 1.0f> flicker = 0.0f;

    template <class V>
    static void fields(V& v) {
        v("file", &Backdrop::file);
        v("tint", &Backdrop::tint);
        v("haze", &Backdrop::haze);
        v("mist_height", &Backdrop::mist_height);
        v("glow", &Backdrop::glow);
        v("flicker", &Backdrop::flicker);
    }
};

}  // namespace lf
