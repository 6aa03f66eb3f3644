/*
 * Passes one registry to each engine subsystem's registration function in turn, UI first and
 * physics last. A subsystem left out of this list gets none of its types registered here.
 */
#include "engine/engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui.h"

namespace lf {

void register_engine_types(TypeRegistry& registry) {
    register_ui_types(registry);
    register_animation_types(registry);
    register_audio_types(registry);
    register_navigation_types(registry);
    register_render_types(registry);
    register_physics_types(registry);
}

}  // namespace lf
