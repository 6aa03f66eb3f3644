/*
 * Supplies the GLSL text that SceneView's constructor compiles into two programs, the lit scene
 * and the shadow pass, both built on the same vertex shader. That shader skins, places and
 * projects each vertex, and also hands on its position in the sun's clip space, which the fragment
 * shader divides by w and maps from -1..1 to 0..1 for the shadow lookup. Uniforms are found by
 * name, so renaming one here without SceneView leaves its location at -1 and GL silently ignores
 * the values sent. A fog density of 0 gives exp(0) = 1, hence no fog.
 */
#include "frontend/scene_shaders.h"

namespace lf::scene_shaders {

// Models skin on the GPU: each vertex follows up to four joints of its skin.
const char* const vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in uvec4 a_joints;
layout(location = 4) in vec4 a_weights;
layout(location = 5) in vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform vec2 u_uv_scale;
uniform vec2 u_uv_offset;
uniform bool u_skinned;
uniform mat4 u_joints[64];
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_light;
out vec4 v_color;
void main() {
    v_color = a_color;
    vec4 local = vec4(a_position, 1.0);
    if (u_skinned) {
        mat4 skin = a_weights.x * u_joints[a_joints.x] + a_weights.y * u_joints[a_joints.y] +
                    a_weights.z * u_joints[a_joints.z] + a_weights.w * u_joints[a_joints.w];
        local = skin * local;
    }
    vec4 world = u_model * local;
    v_world = world.xyz;
    v_uv = a_uv * u_uv_scale + u_uv_offset;
    v_light = u_light_matrix * world;
    gl_Position = u_view_projection * world;
}
)";

// Flat shading: the face normal from the screen-space slopes, turned towards the eye. Sky and
// ground ambient by how the face turns, the sun where the shadow map sees it, then the fog.
const char* const fragment_source = R"(#version 330 core
in vec3 v_world;
in vec2 v_uv;
in vec4 v_light;
in vec4 v_color;
uniform vec4 u_color;
uniform bool u_textured;
uniform float u_world_tile;
uniform sampler2D u_texture;
uniform vec3 u_sun;
uniform vec3 u_sun_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform bool u_shadowed;
uniform sampler2DShadow u_shadow_map;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    vec3 to_eye = u_eye - v_world;
    if (dot(n, to_eye) < 0.0) n = -n;
    vec4 base = u_color * v_color;
    if (u_textured) {
        vec2 uv = v_uv;
        if (u_world_tile > 0.0) {
            vec3 a = abs(n);
            uv = (a.y >= a.x && a.y >= a.z ? v_world.xz : (a.x >= a.z ? v_world.zy : v_world.xy)) /
                 u_world_tile;
        }
        base *= texture(u_texture, uv);
    }
    float sun = max(dot(n, -u_sun), 0.0);
    if (u_shadowed && sun > 0.0) {
        vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
        // One tap: the map's linear filter compares the four nearest texels. Outside the map
        // nothing is looked up.
        if (all(lessThan(abs(p - 0.5), vec3(0.5)))) sun *= texture(u_shadow_map, p);
    }
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 lit_color = base.rgb * (ambient + u_sun_color * sun);
    float d = length(to_eye) * u_fog_density;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    o_color = vec4(mix(lit_color, u_fog_color, fog), base.a);
}
)";

// The body is empty because the pass needs only depth, which GL takes from gl_Position without any
// colour output. Sharing vertex_source keeps a skinned model's shadow in the pose it is drawn in,
// with the light's matrix sent as u_view_projection. Colour and texture are not read, so an item
// with alpha 0.3 casts as full a shadow as an opaque one.
const char* const shadow_fragment_source = R"(#version 330 core
void main() {}
)";

}  // namespace lf::scene_shaders
