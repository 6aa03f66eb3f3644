/*
 * Picks the fog in force and turns its density into a sight distance.
 */
#include "engine/render/fog.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

Fog* Fog::current(const World& world) {
    for (Fog* fog : world.find_all<Fog>()) {
        if (fog->enabled() && fog->game_object().active_in_hierarchy()) return fog;
    }
    return nullptr;
}

float Fog::seeing_distance(const Fog* fog) {
    // The default 0.012 gives 0.8326 / 0.012, about 69 units; zero or negative density never hides
    // anything.
    const float density = fog ? fog->density : default_density;
    if (density <= 0.0f) return std::numeric_limits<float>::infinity();
    // amount = 1/2 where (d * density)^2 = ln 2.
    return std::sqrt(std::log(2.0f)) / density;
}

}  // namespace lf
