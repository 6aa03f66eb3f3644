// The sky's GLSL programs: the far shapes (backdrops and clouds, flat-shaded, through a thinner
// fog), the sky's gradient with its sun or moon, and the stars.
#pragma once

namespace lf::sky_shaders {

extern const char* const shape_vertex_source;
extern const char* const shape_fragment_source;
extern const char* const dome_vertex_source;
extern const char* const dome_fragment_source;
extern const char* const star_vertex_source;
extern const char* const star_fragment_source;

}  // namespace lf::sky_shaders
