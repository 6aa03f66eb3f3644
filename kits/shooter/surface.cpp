/*
 * Finds an object's surface kind by climbing from it through its parents to the first Surface.
 */
#include "kits/shooter/surface.h"

#include "engine/core/game_object.h"

namespace lf::shooter {

std::string_view surface_of(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        // The returned view points into this Surface's own string, so it must not outlive the
        // component or a change of kind.
        if (const auto* surface = at->get_component<Surface>()) return surface->kind;
    }
    return Surface::concrete;
}

}  // namespace lf::shooter
