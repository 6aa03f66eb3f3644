#include "engine/render/fog.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

const Fog* Fog::current(const World& world) {
    for (Fog* fog : world.find_all<Fog>()) {
        if (fog->enabled() && fog->game_object().active_in_hierarchy()) return fog;
    }
    return nullptr;
}

float Fog::amount(float density, float distance) {
    const float d = distance * density;
    return 1.0f - std::exp(-d * d);
}

float Fog::seeing_distance(const World& world) {
    const Fog* fog = current(world);
    const float density = fog ? fog->density : default_density;
    if (density <= 0.0f) return std::numeric_limits<float>::infinity();
    // amount = 1/2 where (d * density)^2 = ln 2.
    return std::sqrt(std::log(2.0f)) / density;
}

}  // namespace lf
