/*
 * Climbs from an object towards the root for a surface.
 */
#include "engine/render/level_surface.h"

#include "engine/core/game_object.h"

namespace lf {

const LevelSurface* LevelSurface::over(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        const auto* surface = o->get_component<LevelSurface>();
        // A disabled surface is passed over, so one higher up can apply.
        if (surface && surface->enabled()) return surface;
    }
    return nullptr;
}

}  // namespace lf
