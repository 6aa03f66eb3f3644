// The 3D view's GLSL programs: the lit scene (skinned or not, fog, the sun's shadow map) and
// the shadow pass.
#pragma once

namespace lf::scene_shaders {

extern const char* const vertex_source;
extern const char* const fragment_source;
extern const char* const shadow_fragment_source;

}  // namespace lf::scene_shaders
