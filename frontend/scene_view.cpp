#include "frontend/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/fog.h"
#include "frontend/primitive_meshes.h"

namespace lf {

namespace {

const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform vec2 u_uv_scale;
uniform vec2 u_uv_offset;
out vec3 v_world;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_uv = a_uv * u_uv_scale + u_uv_offset;
    gl_Position = u_view_projection * world;
}
)";

// Flat shading: the face normal from the screen-space slopes, turned towards the eye.
const char* fragment_source = R"(#version 330 core
in vec3 v_world;
in vec2 v_uv;
uniform vec4 u_color;
uniform bool u_textured;
uniform sampler2D u_texture;
uniform vec3 u_light;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    vec3 to_eye = u_eye - v_world;
    if (dot(n, to_eye) < 0.0) n = -n;
    float light = 0.45 + 0.55 * max(dot(n, -u_light), 0.0);
    vec4 base = u_color;
    if (u_textured) base *= texture(u_texture, v_uv);
    float d = length(to_eye) * u_fog_density;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    o_color = vec4(mix(base.rgb * light, u_fog_color, fog), base.a);
}
)";

const glm::vec3 light_direction = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
const Color concrete{0.62f, 0.6f, 0.56f, 1.0f};

// Larger render textures are drawn at this size.
constexpr int max_target_pixels = 2048;

}  // namespace

struct SceneView::View {
    glm::mat4 view_projection{1.0f};
    glm::vec3 eye{0.0f};
    Color background{0.45f, 0.55f, 0.65f, 1.0f};
    Color fog_color{0.45f, 0.55f, 0.65f, 1.0f};
    float fog_density = Fog::default_density;
};

namespace {

// The view from `camera` (with none, from above the origin) through `fog` (none: the default
// haze in the camera's background colour).
SceneView::View view_of(const Camera* camera, const Fog* fog, glm::ivec2 size) {
    SceneView::View v;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    glm::vec3 position(0.0f, 12.0f, -30.0f);
    glm::quat rotation = quat_from_euler_degrees(glm::vec3(20.0f, 0.0f, 0.0f));
    float fov = 60.0f;
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    if (camera) {
        position = camera->transform().position();
        rotation = camera->transform().rotation();
        fov = camera->field_of_view;
        near_plane = camera->near_clip_plane;
        far_plane = camera->far_clip_plane;
        v.background = camera->background_color;
    }
    if (fog) {
        // Far away everything fades into the fog, so the sky behind it takes its colour too.
        v.background = fog->color;
        v.fog_color = fog->color;
        v.fog_density = fog->density;
    } else {
        v.fog_color = v.background;
    }
    // The engine's camera looks along +z; GL's along -z.
    const glm::mat4 camera_pose =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camera_pose);
    v.view_projection = glm::perspective(glm::radians(fov), aspect, near_plane, far_plane) * view;
    v.eye = position;
    return v;
}

bool drawn(const Renderer& r) {
    return r.is_active_and_enabled();
}

}  // namespace

glm::mat4 world_matrix(const GameObject& object) {
    const Transform& t = object.transform();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.local_position) *
                      glm::mat4_cast(t.local_rotation) * glm::scale(glm::mat4(1.0f), t.local_scale);
    return object.parent() ? world_matrix(*object.parent()) * local : local;
}

SceneView::SceneView() : program_(gl::compile_program("scene", vertex_source, fragment_source)) {
    const GLuint p = program_.id();
    u_view_projection_ = glGetUniformLocation(p, "u_view_projection");
    u_model_ = glGetUniformLocation(p, "u_model");
    u_color_ = glGetUniformLocation(p, "u_color");
    u_uv_scale_ = glGetUniformLocation(p, "u_uv_scale");
    u_uv_offset_ = glGetUniformLocation(p, "u_uv_offset");
    u_textured_ = glGetUniformLocation(p, "u_textured");
    u_light_ = glGetUniformLocation(p, "u_light");
    u_eye_ = glGetUniformLocation(p, "u_eye");
    u_fog_color_ = glGetUniformLocation(p, "u_fog_color");
    u_fog_density_ = glGetUniformLocation(p, "u_fog_density");
}

const SceneView::Mesh& SceneView::mesh(Primitive primitive) {
    auto it = meshes_.find(primitive);
    if (it != meshes_.end()) return it->second;
    const std::vector<MeshVertex> vertices = primitive_mesh(primitive);
    Mesh m{gl::make_vertex_array(), gl::make_buffer(), static_cast<GLsizei>(vertices.size())};
    glBindVertexArray(m.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    return meshes_.emplace(primitive, std::move(m)).first->second;
}

void SceneView::draw_mesh(const Mesh& m, const glm::mat4& model, const Material& material,
                          TextureLibrary& textures) {
    const GLuint texture = textures.get(material.main_texture.name);
    glUniformMatrix4fv(u_model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(u_color_, material.color.r, material.color.g, material.color.b, material.color.a);
    glUniform2fv(u_uv_scale_, 1, glm::value_ptr(material.main_texture_scale));
    glUniform2fv(u_uv_offset_, 1, glm::value_ptr(material.main_texture_offset));
    glUniform1i(u_textured_, texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(m.vao.id());
    glDrawArrays(GL_TRIANGLES, 0, m.count);
}

void SceneView::draw(const World& world, glm::ivec2 size, TextureLibrary& textures,
                     Painter& painter, const CombatFeedback* feedback, const Viewmodel* held) {
    // Cameras that draw into a picture (the mini-map) go first, so the canvas shows this frame.
    for (const Camera* camera : world.find_all<Camera>()) {
        if (!camera->is_active_and_enabled() || camera->target_texture.empty()) continue;
        const RenderTexture& wanted = camera->target_texture;
        const glm::ivec2 target_size{std::clamp(wanted.width, 1, max_target_pixels),
                                     std::clamp(wanted.height, 1, max_target_pixels)};
        const gl::RenderTarget& target =
            textures.render_target(wanted.name, target_size.x, target_size.y);
        // A map drawn from high above is meant to be read: no haze, its own background.
        View v = view_of(camera, nullptr, target_size);
        v.fog_density = 0.0f;
        // Pictures are read top row first, and GL fills a framebuffer bottom row first.
        v.view_projection = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * v.view_projection;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
        draw_view(world, v, target_size, textures, painter);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Camera* eye = Camera::main(world);
    const View main = view_of(eye, Fog::current(world), size);
    draw_view(world, main, size, textures, painter, feedback);
    if (feedback) draw_effects(world, main, *feedback, held, painter);
    if (held && eye) draw_viewmodel(*held, size, textures);
}

void SceneView::draw_view(const World& world, const View& v, glm::ivec2 size,
                          TextureLibrary& textures, Painter& painter,
                          const CombatFeedback* feedback) {
    glViewport(0, 0, size.x, size.y);
    glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(v.view_projection));
    glUniform3fv(u_light_, 1, glm::value_ptr(light_direction));
    glUniform3fv(u_eye_, 1, glm::value_ptr(v.eye));
    glUniform3f(u_fog_color_, v.fog_color.r, v.fog_color.g, v.fog_color.b);
    glUniform1f(u_fog_density_, v.fog_density);

    const auto meshes = world.find_all<MeshRenderer>();
    const auto skinned = world.find_all<SkinnedMeshRenderer>();
    for (const MeshRenderer* r : meshes) {
        if (!drawn(*r)) continue;
        // A named mesh has no file format yet: a box stands in for it.
        const Primitive shape = r->primitive == Primitive::none ? Primitive::cube : r->primitive;
        const Mesh& m = mesh(shape);
        const glm::mat4 model = world_matrix(r->game_object());
        for (std::size_t i = 0; i < r->material_count(); ++i)
            draw_mesh(m, model, r->drawn_material(i), textures);
    }
    for (const SkinnedMeshRenderer* r : skinned) {
        if (!drawn(*r)) continue;
        // The stand-in's girth matches a soldier's 0.8-unit body box, so what shows is what hits.
        glm::mat4 model = world_matrix(r->game_object()) *
                          glm::translate(glm::mat4(1.0f), {0, 1, 0}) *
                          glm::scale(glm::mat4(1.0f), {0.8f, 1.0f, 0.8f});
        // A hit soldier jerks back and lights up for a moment.
        const float flinch = feedback ? feedback->flinch(r->game_object().root()) : 0.0f;
        if (flinch > 0.0f)
            model = model * glm::rotate(glm::mat4(1.0f), glm::radians(-12.0f * flinch), {1, 0, 0});
        for (std::size_t i = 0; i < r->material_count(); ++i) {
            Material drawn = r->drawn_material(i);
            if (flinch > 0.0f) {
                const float k = 0.7f * flinch;
                drawn.color = {drawn.color.r + (1.0f - drawn.color.r) * k,
                               drawn.color.g + (0.35f - drawn.color.g) * k,
                               drawn.color.b + (0.25f - drawn.color.b) * k, drawn.color.a};
            }
            draw_mesh(mesh(Primitive::capsule), model, drawn, textures);
        }
    }
    // Level geometry that has no renderer of its own is drawn from its solid boxes, so that a
    // level built from colliders alone can be seen and walked.
    {
        Material stand_in;
        stand_in.color = concrete;
        for (const BoxCollider* box : world.find_all<BoxCollider>()) {
            if (!box->is_active_and_enabled() || box->is_trigger) continue;
            const GameObject& object = box->game_object();
            if (object.get_component<MeshRenderer>() || object.get_component<SkinnedMeshRenderer>())
                continue;
            bool moves = false;
            for (const GameObject* o = &object; o && !moves; o = o->parent())
                moves = o->get_component<Rigidbody>() != nullptr;
            if (moves) continue;
            const glm::mat4 model = world_matrix(box->game_object()) *
                                    glm::translate(glm::mat4(1.0f), box->center) *
                                    glm::scale(glm::mat4(1.0f), box->size);
            draw_mesh(mesh(Primitive::cube), model, stand_in, textures);
        }
    }
    glBindVertexArray(0);

    // Lines: ribbons facing the eye, their width and colour running from start to end.
    painter.begin_world(v.view_projection);
    for (const LineRenderer* line : world.find_all<LineRenderer>()) {
        if (!drawn(*line) || line->position_count() < 2) continue;
        const float count = static_cast<float>(line->position_count() - 1);
        const glm::vec4 tint = to_vec4(line->drawn_material(0).color);
        for (std::size_t i = 0; i + 1 < line->position_count(); ++i) {
            const glm::vec3 a = line->world_position(i);
            const glm::vec3 b = line->world_position(i + 1);
            const float ta = static_cast<float>(i) / count;
            const float tb = static_cast<float>(i + 1) / count;
            auto width = [&](float t) {
                return line->start_width + (line->end_width - line->start_width) * t;
            };
            auto colour = [&](float t) {
                return glm::mix(to_vec4(line->start_color), to_vec4(line->end_color), t) * tint;
            };
            glm::vec3 side = glm::cross(b - a, v.eye - a);
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            const glm::vec3 a0 = a - side * width(ta) * 0.5f, a1 = a + side * width(ta) * 0.5f;
            const glm::vec3 b0 = b - side * width(tb) * 0.5f, b1 = b + side * width(tb) * 0.5f;
            painter.triangle(a0, a1, b1, colour(ta), colour(ta), colour(tb));
            painter.triangle(a0, b1, b0, colour(ta), colour(tb), colour(tb));
        }
    }
    painter.end();
    glDisable(GL_DEPTH_TEST);
}

namespace {

// A square facing the eye, in world space.
void billboard(Painter& painter, const glm::vec3& centre, const glm::vec3& right,
               const glm::vec3& up, float half, const glm::vec4& colour) {
    const glm::vec3 r = right * half;
    const glm::vec3 u = up * half;
    painter.triangle(centre - r - u, centre + r - u, centre + r + u, colour, colour, colour);
    painter.triangle(centre - r - u, centre + r + u, centre - r + u, colour, colour, colour);
}

// A ribbon from a to b facing the eye, fading from its head (b) to its tail.
void streak(Painter& painter, const glm::vec3& eye, const glm::vec3& a, const glm::vec3& b,
            float width, const glm::vec4& tail, const glm::vec4& head) {
    glm::vec3 side = glm::cross(b - a, eye - a);
    if (glm::length(side) < 1e-6f) return;
    side = glm::normalize(side) * (width * 0.5f);
    painter.triangle(a - side, a + side, b + side, tail, tail, head);
    painter.triangle(a - side, b + side, b - side, tail, head, head);
}

}  // namespace

void SceneView::draw_effects(const World& world, const View& v, const CombatFeedback& feedback,
                             const Viewmodel* held, Painter& painter) {
    const Camera* eye = Camera::main(world);
    if (!eye || feedback.effects().empty()) return;
    const Transform& t = eye->transform();
    const glm::vec3 right = t.right();
    const glm::vec3 up = t.up();
    // The player's shots leave the eye; their tracers start at the weapon's muzzle on screen.
    const glm::vec3 muzzle = held ? t.transform_point(held->muzzle) : t.position();
    const double now = feedback.now();
    painter.begin_world(v.view_projection);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (const ShotEffect& e : feedback.effects()) {
        const float k = e.strength(now);
        switch (e.kind) {
            case EffectKind::tracer: {
                const glm::vec3 from = e.by_player ? muzzle : e.at;
                // The streak runs ahead along the shot over its short life.
                const float run = 1.0f - k;
                glm::vec3 head = glm::mix(from, e.to, std::min(1.0f, 0.35f + run));
                const glm::vec3 tail = glm::mix(from, e.to, std::max(0.0f, run - 0.1f));
                // A shot coming at the eye ends short of it: a streak through the lens would
                // cover the screen.
                if (!e.by_player && glm::distance(head, v.eye) < 2.0f) {
                    const glm::vec3 along = head - tail;
                    const float length = glm::length(along);
                    if (length < 2.5f) break;
                    head = tail + along * ((length - 2.0f) / length);
                }
                streak(painter, v.eye, tail, head, e.by_player ? 0.025f : 0.04f,
                       {1.0f, 0.85f, 0.4f, 0.0f}, {1.0f, 0.9f, 0.55f, 0.9f * k + 0.1f});
                break;
            }
            case EffectKind::muzzle_flash:
                // The player's flash is on the weapon in hand.
                if (!e.by_player) {
                    billboard(painter, e.at, right, up, 0.3f, {1.0f, 0.75f, 0.25f, k});
                    billboard(painter, e.at, right, up, 0.14f, {1.0f, 0.97f, 0.8f, k});
                }
                break;
            case EffectKind::puff: {
                const float grow = 1.0f - k;
                const glm::vec3 at = e.at + e.normal * (0.05f + 0.25f * grow);
                billboard(painter, at, right, up, 0.2f + 0.4f * grow,
                          {0.72f, 0.7f, 0.66f, 0.75f * k});
                break;
            }
            case EffectKind::spark: {
                const glm::vec3 at = e.at + e.normal * 0.05f;
                billboard(painter, at, right, up, 0.2f * k + 0.04f, {1.0f, 0.9f, 0.4f, k});
                for (int i = 0; i < 4; ++i) {
                    const float a = static_cast<float>(i) * 1.57f + 0.4f;
                    const glm::vec3 out = right * std::cos(a) + up * std::sin(a) + e.normal;
                    const glm::vec3 tip = at + glm::normalize(out) * (0.45f * (1.0f - k) + 0.1f);
                    streak(painter, v.eye, at, tip, 0.025f, {1, 0.95f, 0.6f, k},
                           {1, 0.7f, 0.2f, 0});
                }
                break;
            }
            case EffectKind::flinch:
                break;
        }
    }
    painter.end();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneView::draw_viewmodel(const Viewmodel& held, glm::ivec2 size, TextureLibrary& textures) {
    if (held.parts.empty()) return;
    // Its own space in front of everything: the weapon never sinks into a wall.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 projection = glm::perspective(glm::radians(55.0f), aspect, 0.01f, 10.0f) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(projection));
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, -0.8f, 0.5f));
    glUniform3fv(u_light_, 1, glm::value_ptr(light));
    glUniform3f(u_eye_, 0.0f, 0.0f, 0.0f);
    glUniform1f(u_fog_density_, 0.0f);
    for (const ViewmodelPart& part : held.parts) {
        Material m;
        m.color = part.color;
        draw_mesh(mesh(part.shape), part.model, m, textures);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace lf
