// Sky: what is seen above a scene. A gradient from the fog's colour at the horizon to `zenith`
// overhead, a band of `horizon_glow` round it (a dusk), the sun's disc and glow where the light
// that casts the scene's shadows comes from (a moon with `moon`, by night), stars, and low-poly
// clouds drifting on the wind in game time (a pause holds them). The front end draws it; the
// sun's direction lights the scene. A world without a Sky has a clear sky in its fog's colours
// and the sun high in the south-west.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/scene/bounded.h"

namespace lf {

class World;

class Sky : public Behaviour {
  public:
    // Overhead; the horizon is always the fog's colour, so that what is far fades into the sky.
    Color zenith{0.33f, 0.5f, 0.78f, 1.0f};
    // A warm band along the horizon, brightest under the sun; alpha is how strong.
    Color horizon_glow{1.0f, 0.55f, 0.3f, 0.0f};
    // Where the sun stands: degrees round from +z towards +x, and above the horizon.
    Bounded<float, -360.0f, 360.0f> sun_heading = 221.0f;
    Bounded<float, 2.0f, 89.0f> sun_elevation = 58.0f;
    Color sun_color{1.0f, 0.95f, 0.82f, 1.0f};    // the disc; alpha is how bright
    Bounded<float, 0.2f, 15.0f> sun_size = 2.2f;  // the disc's radius, in degrees
    Bounded<float, 0.0f, 4.0f> sun_glow = 0.6f;   // the halo round it
    bool moon = false;  // the disc is a pale moon, its face marked, with no warm halo
    Bounded<float, 0.0f, 1.0f> cloud_cover = 0.0f;
    Color cloud_color{1.0f, 1.0f, 1.0f, 1.0f};
    Bounded<float, 40.0f, 400.0f> cloud_height = 160.0f;  // units above the eye
    Bounded<float, 0.0f, 60.0f> drift_speed = 3.0f;       // units per second of game time
    Bounded<float, -360.0f, 360.0f> drift_heading = 70.0f;
    Bounded<int, 0, 4000> stars = 0;

    // The first active and enabled sky; null when the world has none.
    static Sky* current(const World& world);
    // The way the sunlight travels (down from the sun) for `sky`; null: a world without one.
    static glm::vec3 sunlight(const Sky* sky);
    // Unit vector from the eye to the sun.
    glm::vec3 to_sun() const;

    template <class V>
    static void fields(V& v) {
        v("zenith", &Sky::zenith);
        v("horizon_glow", &Sky::horizon_glow);
        v("sun_heading", &Sky::sun_heading);
        v("sun_elevation", &Sky::sun_elevation);
        v("sun_color", &Sky::sun_color);
        v("sun_size", &Sky::sun_size);
        v("sun_glow", &Sky::sun_glow);
        v("moon", &Sky::moon);
        v("cloud_cover", &Sky::cloud_cover);
        v("cloud_color", &Sky::cloud_color);
        v("cloud_height", &Sky::cloud_height);
        v("drift_speed", &Sky::drift_speed);
        v("drift_heading", &Sky::drift_heading);
        v("stars", &Sky::stars);
    }
};

}  // namespace lf
