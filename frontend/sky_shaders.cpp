/*
 * Holds three pairs of programs as text, each vertex stage feeding the fragment stage that follows
 * it. Shapes are lit and fogged in world space, the dome turns each pixel back into a view
 * direction, and stars are points placed by direction alone. SkyView looks the uniforms up by
 * name, so a name changed here but not there gives location -1 and its value is silently dropped.
 * The u_sunlight of the shapes runs away from the sun, while the u_to_sun of the dome and stars
 * runs towards it; both need unit length.
 */
#include "frontend/sky_shaders.h"

namespace lf::sky_shaders {

// Locations 0 and 5 must match the vertex arrays of the uploaded models. No normal is read: the
// fragment stage crosses the screen derivatives of v_world, which gives one normal per face, and
// turns it towards the eye. It takes its fog from v_world too. With distance times density 1 and
// haze 0.5, the full fog is 1 - exp(-1) = 0.63 and the thin one 1 - exp(-0.25) = 0.22; a backdrop
// blends from the first at height 0 to the second at u_mist_height.
const char* const shape_vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 5) in vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_model;
out vec3 v_world;
out vec4 v_color;
void main() {
    v_color = a_color;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_view_projection * world;
}
)";

// A backdrop fades with distance through its share of the fog, rising out of the ground's; a cloud
// fades into the horizon's colour the lower it stands in the sky, as the far sky is hazier than the
// near.
const char* const shape_fragment_source = R"(#version 330 core
in vec3 v_world;
in vec4 v_color;
uniform vec4 u_color;
uniform vec3 u_sunlight;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_haze;
uniform float u_mist_height;
uniform bool u_glow;
uniform bool u_cloud;
out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    vec3 to_eye = u_eye - v_world;
    if (dot(n, to_eye) < 0.0) n = -n;
    vec3 base = (u_color * v_color).rgb;
    vec3 lit = base;
    if (u_cloud) {
        // Soft: the faces differ a little, lit on the sun's side, paler on top.
        lit = base * (0.84 + 0.12 * max(dot(n, -u_sunlight), 0.0) + 0.06 * n.y);
    } else if (!u_glow) {
        float sun = max(dot(n, -u_sunlight), 0.0);
        lit = base * (u_ambient * (0.75 + 0.25 * n.y) + u_sun_color * sun);
    }
    float fade;
    if (u_cloud) {
        fade = 1.0 - smoothstep(0.03, 0.38, normalize(-to_eye).y);
    } else {
        // Through its share of the fog, but its foot stands in the ground's whole fog, as the
        // ground round it does.
        float d = length(to_eye) * u_fog_density;
        float thin = 1.0 - exp(-d * d * u_haze * u_haze);
        float full = 1.0 - exp(-d * d);
        fade = mix(full, thin, smoothstep(0.0, u_mist_height, v_world.y));
    }
    o_color = vec4(mix(lit, u_fog_color, fade), 1.0);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen. Its depth is exactly 1, so it passes against a cleared
// buffer only under GL_LEQUAL. The fragment stage sends v_ndc through the inverse matrix to a far
// point and subtracts the eye to get the direction it shades.
const char* const dome_vertex_source = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane: only where nothing else is
}
)";

// The fog's colour at the horizon deepening overhead, a warm band along the horizon under the
// sun, the halo and the disc. A moon's face has its darker seas.
const char* const dome_fragment_source = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse;
uniform vec3 u_eye;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec4 u_band;
uniform vec3 u_to_sun;
uniform vec4 u_sun_color;
uniform float u_sun_radius;
uniform float u_halo;
uniform bool u_moon;
out vec4 o_color;
void main() {
    vec4 far = u_inverse * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_eye);
    vec3 sky = mix(u_horizon, u_zenith, smoothstep(0.0, 0.6, dir.y));
    vec2 flat_dir = normalize(dir.xz + vec2(1e-5));
    vec2 flat_sun = normalize(u_to_sun.xz + vec2(1e-5));
    float under_sun = 0.4 + 0.6 * pow(max(dot(flat_dir, flat_sun), 0.0), 2.0);
    float band = exp(-max(dir.y, 0.0) * 7.0) * smoothstep(-0.01, 0.03, dir.y) * under_sun;
    sky = mix(sky, u_band.rgb, clamp(u_band.a * band, 0.0, 1.0));
    float toward = max(dot(dir, u_to_sun), 0.0);
    vec3 halo_color = u_moon ? vec3(0.55, 0.6, 0.75) : vec3(1.0, 0.88, 0.68);
    sky += halo_color * u_halo * (0.55 * pow(toward, 96.0) + 0.12 * pow(toward, 10.0));
    // The disc, its rim softened over a pixel or so.
    float off = acos(clamp(dot(dir, u_to_sun), -1.0, 1.0));
    float rim = max(fwidth(off), 1e-4);
    float disc = 1.0 - smoothstep(u_sun_radius - rim, u_sun_radius + rim, off);
    vec3 face = u_sun_color.rgb;
    if (u_moon && disc > 0.0) {
        vec3 side = normalize(cross(u_to_sun, vec3(0.0, 1.0, 0.0)));
        vec3 top = cross(side, u_to_sun);
        vec2 p = vec2(dot(dir, side), dot(dir, top)) / sin(u_sun_radius);
        float seas = smoothstep(0.34, 0.22, length(p - vec2(-0.25, 0.2))) +
                     smoothstep(0.26, 0.14, length(p - vec2(0.3, -0.05))) +
                     smoothstep(0.2, 0.1, length(p - vec2(-0.05, -0.4)));
        face *= 1.0 - 0.22 * clamp(seas, 0.0, 1.0);
    }
    sky = mix(sky, face, disc * u_sun_color.a);
    o_color = vec4(sky, 1.0);
}
)";

// Each star a point on the far plane, in the direction it lies, fainter towards the horizon.
const char* const star_vertex_source = R"(#version 330 core
layout(location = 0) in vec4 a_star;  // direction, brightness
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform float u_pixels;
uniform vec3 u_to_sun;
uniform float u_sun_radius;
out float v_bright;
void main() {
    vec4 clip = u_view_projection * vec4(u_eye + a_star.xyz * 800.0, 1.0);
    gl_Position = vec4(clip.xy, clip.w, clip.w);
    // None shows through the moon's disc or in the sun's glare.
    float by_sun = smoothstep(cos(u_sun_radius * 1.6), cos(u_sun_radius * 1.1),
                              dot(a_star.xyz, u_to_sun));
    v_bright = a_star.w * smoothstep(0.02, 0.25, a_star.y) * (1.0 - by_sun);
    gl_PointSize = u_pixels * (0.8 + a_star.w);
}
)";

// Rounds the square point: full strength up to half the radius, half at 0.75, nothing from 1 out
// to the corners. The brightness goes into alpha and the colour is not multiplied by it, so the
// blend must use GL_SRC_ALPHA as source factor.
const char* const star_fragment_source = R"(#version 330 core
in float v_bright;
uniform vec3 u_color;
out vec4 o_color;
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float round_edge = 1.0 - smoothstep(0.5, 1.0, length(p));
    o_color = vec4(u_color, v_bright * round_edge);
}
)";

}  // namespace lf::sky_shaders
