/*
 * Registers the rendering components with whichever registry is passed in, each under a string
 * name. The base Renderer is not registered itself, only the types derived from it.
 */
#include "engine/render/render_types.h"

#include "engine/render/backdrop.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pan.h"
#include "engine/render/fog.h"
#include "engine/render/level_surface.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/scene/register.h"

namespace lf {

void register_render_types(TypeRegistry& registry) {
    // The name is given apart from the C++ type, so renaming a class does not change what it is
    // registered as.
    register_type<Camera>(registry, "Camera");
    register_type<Fog>(registry, "Fog");
    register_type<MeshRenderer>(registry, "MeshRenderer");
    register_type<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer");
    register_type<LineRenderer>(registry, "LineRenderer");
    register_type<Model>(registry, "Model");
    register_type<LevelSurface>(registry, "LevelSurface");
    register_type<CameraPan>(registry, "CameraPan");
    register_type<Sky>(registry, "Sky");
    register_type<Backdrop>(registry, "Backdrop");
}

}  // namespace lf
