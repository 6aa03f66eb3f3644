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
#include "engine/render/level_surface.h"
#include "engine/render/model.h"
#include "engine/render/sky.h"
#include "engine/scene/asset_library.h"
#include "frontend/primitive_meshes.h"
#include "frontend/scene_shaders.h"

namespace lf {

namespace {

const glm::vec3 sun_color{0.66f, 0.63f, 0.56f};
const glm::vec3 sky_ambient{0.5f, 0.53f, 0.58f};
const glm::vec3 ground_ambient{0.4f, 0.38f, 0.35f};
const Color concrete{0.62f, 0.6f, 0.56f, 1.0f};
// Shadows reach this far round the point ahead of the eye, in a map this many texels square.
constexpr float shadow_radius = 36.0f;
constexpr int shadow_texels = 1024;
// The shadow map is redrawn every this many frames, pictures for render textures every this many.
constexpr long shadow_frames = 2;
constexpr long picture_frames = 3;

// Larger render textures are drawn at this size.
constexpr int max_target_pixels = 2048;

}  // namespace

namespace {

// A dark sky (a night mission) is a dim day: the light follows the fog's brightness. A map seen
// from above, without haze, is lit as by day.
float daylight_of(const SceneView::View& v) {
    if (v.fog_density <= 0.0f) return 1.0f;
    return std::clamp((0.3f * v.fog_color.r + 0.55f * v.fog_color.g + 0.15f * v.fog_color.b) * 1.6f,
                      0.4f, 1.0f);
}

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
    v.right = rotation * glm::vec3(1, 0, 0);
    v.up = rotation * glm::vec3(0, 1, 0);
    v.focal_pixels = static_cast<float>(size.y) * 0.5f / std::tan(glm::radians(fov) * 0.5f);
    v.light = (sky_ambient + sun_color * 0.6f) * daylight_of(v);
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

SceneView::SceneView()
    : program_(gl::compile_program("scene", scene_shaders::vertex_source,
                                   scene_shaders::fragment_source)),
      shadow_program_(gl::compile_program("shadow", scene_shaders::vertex_source,
                                          scene_shaders::shadow_fragment_source)),
      shadow_map_(std::make_unique<ShadowMap>(shadow_texels)) {
    const GLuint p = program_.id();
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    u_view_projection_ = at("u_view_projection");
    u_model_ = at("u_model");
    u_color_ = at("u_color");
    u_uv_scale_ = at("u_uv_scale");
    u_uv_offset_ = at("u_uv_offset");
    u_textured_ = at("u_textured");
    u_world_tile_ = at("u_world_tile");
    u_skinned_ = at("u_skinned");
    u_joints_ = at("u_joints");
    u_sun_ = at("u_sun");
    u_sun_color_ = at("u_sun_color");
    u_sky_ambient_ = at("u_sky_ambient");
    u_ground_ambient_ = at("u_ground_ambient");
    u_light_matrix_ = at("u_light_matrix");
    u_shadowed_ = at("u_shadowed");
    u_shadow_map_ = at("u_shadow_map");
    u_texture_ = at("u_texture");
    u_eye_ = at("u_eye");
    u_fog_color_ = at("u_fog_color");
    u_fog_density_ = at("u_fog_density");
    const GLuint sp = shadow_program_.id();
    s_view_projection_ = glGetUniformLocation(sp, "u_view_projection");
    s_model_ = glGetUniformLocation(sp, "u_model");
    s_skinned_ = glGetUniformLocation(sp, "u_skinned");
    s_joints_ = glGetUniformLocation(sp, "u_joints");
    // Primitives carry no colours of their own: they draw in their material's alone.
    glVertexAttrib4f(5, 1.0f, 1.0f, 1.0f, 1.0f);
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

void SceneView::draw(const World& world, glm::ivec2 size, TextureLibrary& textures,
                     Painter& painter, const CombatFeedback* feedback, const Viewmodel* held,
                     const ParticleSystem* particles) {
    feedback_ = feedback;
    particles_ = particles;
    // The picture goes where the caller bound (the window, or a smaller view to be scaled up).
    GLint into = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &into);
    const auto back_to_view = [into] {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
    };
    collect(world, textures);
    sunlight_ = Sky::sunlight(Sky::current(world));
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
        // A picture seen small beside the view (the mini-map) need not change every frame.
        const GLuint framebuffer = target.framebuffer.id();
        auto drawn_at = pictures_drawn_.find(framebuffer);
        if (drawn_at != pictures_drawn_.end() && frame_ - drawn_at->second < picture_frames)
            continue;
        pictures_drawn_[framebuffer] = frame_;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        draw_view(world, v, target_size, textures, painter, false);
        back_to_view();
    }
    const Camera* main = Camera::main(world);
    const View v = view_of(main, Fog::current(world), size);
    const glm::vec3 forward =
        main ? main->transform().rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
    // The sun's picture is taken every few frames; between, the scene reads the last one with
    // the matrix it was taken with, so still shadows stay put and moving ones lag a frame.
    if (frame_ % shadow_frames == 0) {
        shadow_map_->fit(v.eye, forward, sunlight_, shadow_radius);
        shadow_map_->begin();
        glUseProgram(shadow_program_.id());
        glUniformMatrix4fv(s_view_projection_, 1, GL_FALSE,
                           glm::value_ptr(shadow_map_->light_matrix()));
        draw_items(s_model_, s_skinned_, s_joints_, false, true);
        shadow_map_->end();
        back_to_view();
    }
    ++frame_;
    draw_view(world, v, size, textures, painter, true);
    if (main) {
        const glm::vec3 muzzle = held ? main->transform().transform_point(
                                            held_point_in_scene(held->muzzle, main->field_of_view))
                                      : v.eye;
        effects_.draw_world(v, feedback, particles, &muzzle, painter, tuning());
    }
    if (held && main) draw_viewmodel(world, *held, *main, v, size, particles);
    feedback_ = nullptr;
    particles_ = nullptr;
}

void SceneView::flinch(const GameObject& object, glm::mat4& model, glm::vec4& color) const {
    const float k = feedback_ ? feedback_->flinch(const_cast<GameObject&>(object).root()) : 0.0f;
    if (k <= 0.0f) return;
    model = model * glm::rotate(glm::mat4(1.0f), glm::radians(-12.0f * k), {1, 0, 0});
    color = glm::mix(color, glm::vec4(1.0f, 0.35f, 0.25f, color.a), 0.7f * k);
}

void SceneView::collect(const World& world, TextureLibrary& textures) {
    items_.clear();
    joints_.clear();
    const auto material_item = [&](const Mesh& m, const glm::mat4& model,
                                   const Material& material) {
        Item item;
        item.vao = m.vao.id();
        item.count = m.count;
        item.model = model;
        item.color = to_vec4(material.color);
        item.texture = textures.get(material.main_texture.name);
        item.uv_scale = material.main_texture_scale;
        item.uv_offset = material.main_texture_offset;
        items_.push_back(item);
    };
    for (const MeshRenderer* r : world.find_all<MeshRenderer>()) {
        if (!drawn(*r)) continue;
        // A named mesh has no file format: a box stands in for it (models come as Model).
        const Primitive shape = r->primitive == Primitive::none ? Primitive::cube : r->primitive;
        const Mesh& m = mesh(shape);
        const glm::mat4 model = world_matrix(r->game_object());
        for (std::size_t i = 0; i < r->material_count(); ++i)
            material_item(m, model, r->drawn_material(i));
    }
    for (const SkinnedMeshRenderer* r : world.find_all<SkinnedMeshRenderer>()) {
        if (!drawn(*r) || r->game_object().get_component<Model>()) continue;
        // The stand-in's girth matches a soldier's 0.8-unit body box, so what shows is what hits.
        const glm::mat4 model = world_matrix(r->game_object()) *
                                glm::translate(glm::mat4(1.0f), {0, 1, 0}) *
                                glm::scale(glm::mat4(1.0f), {0.8f, 1.0f, 0.8f});
        for (std::size_t i = 0; i < r->material_count(); ++i) {
            material_item(mesh(Primitive::capsule), model, r->drawn_material(i));
            flinch(r->game_object(), items_.back().model, items_.back().color);
        }
    }
    collect_models(world);
    // Level geometry that has no renderer of its own is drawn from its solid boxes, so that a
    // level built from colliders alone can be seen and walked.
    Material stand_in;
    stand_in.color = concrete;
    for (const BoxCollider* box : world.find_all<BoxCollider>()) {
        if (!box->is_active_and_enabled() || box->is_trigger) continue;
        const GameObject& object = box->game_object();
        if (object.get_component<MeshRenderer>() || object.get_component<SkinnedMeshRenderer>() ||
            object.get_component<Model>())
            continue;
        bool moves = false;
        for (const GameObject* o = &object; o && !moves; o = o->parent())
            moves = o->get_component<Rigidbody>() != nullptr;
        if (moves) continue;
        const glm::mat4 model = world_matrix(box->game_object()) *
                                glm::translate(glm::mat4(1.0f), box->center) *
                                glm::scale(glm::mat4(1.0f), box->size);
        material_item(mesh(Primitive::cube), model, stand_in);
        if (const LevelSurface* surface = LevelSurface::over(object)) {
            Item& item = items_.back();
            item.color = to_vec4(surface->color);
            item.texture = textures.get(surface->texture.name);
            item.world_tile = std::max(surface->tile, 0.01f);
        }
        // The ground takes shadows but casts none that anything would show.
        items_.back().casts = box->size.y * 4.0f > std::min(box->size.x, box->size.z);
    }
}

void SceneView::collect_models(const World& world) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    if (!assets) return;
    Pose pose;
    for (const Model* m : world.find_all<Model>()) {
        if (!m->is_active_and_enabled() || m->file.name.empty() || !m->asset()) continue;
        const ModelMeshes::Uploaded* uploaded =
            models_.get(*assets, m->file.name, const_cast<World&>(world).log());
        if (!uploaded) continue;
        const ModelAsset& asset = *uploaded->asset;
        glm::mat4 placed = m->placement();
        if (m->fit_collider) {
            if (const auto* box = m->game_object().get_component<BoxCollider>())
                placed = placed * glm::translate(glm::mat4(1.0f), box->center) *
                         glm::scale(glm::mat4(1.0f), box->size);
        }
        m->sample(asset, pose);
        glm::vec4 tint = to_vec4(m->tint);
        flinch(m->game_object(), placed, tint);
        add_model(*uploaded, pose, placed, tint);
    }
}

void SceneView::add_model(const ModelMeshes::Uploaded& uploaded, const Pose& pose,
                          const glm::mat4& placed, const glm::vec4& tint) {
    const ModelAsset& asset = *uploaded.asset;
    const std::vector<glm::mat4> globals = global_matrices(asset, pose);
    std::vector<int> skin_slots(asset.skins.size(), -1);
    for (const ModelMeshes::Part& part : uploaded.parts) {
        Item item;
        item.vao = part.vao.id();
        item.count = part.count;
        item.indexed = true;
        item.color = tint;
        item.texture = part.texture;
        if (part.skin >= 0) {
            auto& slot = skin_slots[static_cast<std::size_t>(part.skin)];
            if (slot < 0) {
                slot = static_cast<int>(joints_.size());
                joints_.push_back(
                    joint_matrices(asset.skins[static_cast<std::size_t>(part.skin)], globals));
            }
            item.joints = slot;
            item.model = placed;
        } else {
            item.model = placed * globals[static_cast<std::size_t>(part.node)];
        }
        items_.push_back(item);
    }
}

void SceneView::draw_items(GLint u_model, GLint u_skinned, GLint u_joints, bool shaded,
                           bool casters_only) {
    int joints_sent = -1;
    bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    for (const Item& item : items_) {
        if (casters_only && !item.casts) continue;
        glUniformMatrix4fv(u_model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform1i(u_skinned, item.joints >= 0 ? 1 : 0);
        if (item.joints >= 0 && item.joints != joints_sent) {
            joints_sent = item.joints;
            const auto& joints = joints_[static_cast<std::size_t>(item.joints)];
            glUniformMatrix4fv(u_joints, static_cast<GLsizei>(joints.size()), GL_FALSE,
                               glm::value_ptr(joints.front()));
        }
        if (shaded) {
            // Blending reads the picture back: only what is see-through pays for it.
            const bool see_through = item.color.a < 1.0f;
            if (see_through != blending) {
                blending = see_through;
                if (blending)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
            }
            glUniform4fv(u_color_, 1, glm::value_ptr(item.color));
            glUniform2fv(u_uv_scale_, 1, glm::value_ptr(item.uv_scale));
            glUniform2fv(u_uv_offset_, 1, glm::value_ptr(item.uv_offset));
            glUniform1i(u_textured_, item.texture ? 1 : 0);
            glUniform1f(u_world_tile_, item.world_tile);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, item.texture);
        }
        glBindVertexArray(item.vao);
        if (item.indexed)
            glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, nullptr);
        else
            glDrawArrays(GL_TRIANGLES, 0, item.count);
    }
    glBindVertexArray(0);
    glEnable(GL_BLEND);
}

void SceneView::light(const View& v) {
    const float daylight = daylight_of(v);
    glUniform3fv(u_sun_, 1, glm::value_ptr(sunlight_));
    glUniform3fv(u_sun_color_, 1, glm::value_ptr(sun_color * daylight));
    glUniform3fv(u_sky_ambient_, 1, glm::value_ptr(sky_ambient * daylight));
    glUniform3fv(u_ground_ambient_, 1, glm::value_ptr(ground_ambient * daylight));
    glUniform3fv(u_eye_, 1, glm::value_ptr(v.eye));
    glUniform3f(u_fog_color_, v.fog_color.r, v.fog_color.g, v.fog_color.b);
    glUniform1f(u_fog_density_, v.fog_density);
}

void SceneView::draw_view(const World& world, const View& v, glm::ivec2 size,
                          TextureLibrary& textures, Painter& painter, bool shadows) {
    (void)textures;
    glViewport(0, 0, size.x, size.y);
    glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(v.view_projection));
    light(v);
    glUniformMatrix4fv(u_light_matrix_, 1, GL_FALSE, glm::value_ptr(shadow_map_->light_matrix()));
    glUniform1i(u_shadowed_, shadows ? 1 : 0);
    glUniform1i(u_texture_, 0);
    glUniform1i(u_shadow_map_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_map_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    draw_items(u_model_, u_skinned_, u_joints_, true, false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // The main view has a sky, drawn last so that only the pixels nothing covers pay for it; a
    // map seen from above keeps its camera's background.
    if (shadows) {
        const float daylight = daylight_of(v);
        sky_.draw(world, v, {sunlight_, sun_color * daylight, sky_ambient * daylight});
        glUseProgram(program_.id());
    }

    effects_.draw_beams(world, v, painter, tuning());
    glDisable(GL_DEPTH_TEST);
}

void SceneView::draw_viewmodel(const World& world, const Viewmodel& held, const Camera& camera,
                               const View& v, glm::ivec2 size, const ParticleSystem* particles) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    if (held.model.empty() || !assets) return;
    const ModelMeshes::Uploaded* uploaded =
        models_.get(*assets, held.model, const_cast<World&>(world).log());
    if (!uploaded) return;
    std::vector<Item> scene;
    scene.swap(items_);
    const std::size_t scene_joints = joints_.size();
    // Placed in the world at the eye, so the scene's sun and sky light it as they light the
    // walls beside it, but seen through a projection of its own.
    const glm::mat4 eye = glm::translate(glm::mat4(1.0f), camera.transform().position()) *
                          glm::mat4_cast(camera.transform().rotation());
    add_model(*uploaded, held.pose, eye * held.placed, glm::vec4(1.0f));
    // Its own depth range in front of everything: the weapon never sinks into a wall.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 in_eye =
        glm::perspective(glm::radians(held_field_of_view), aspect, 0.01f, 10.0f) *
        glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(in_eye * glm::inverse(eye)));
    // Lit as the scene is, by day or by night; the fog is for what is far away.
    light(v);
    glUniform1f(u_fog_density_, 0.0f);
    glUniform1i(u_shadowed_, 0);
    draw_items(u_model_, u_skinned_, u_joints_, true, false);
    items_.swap(scene);
    joints_.resize(scene_joints);
    glDisable(GL_DEPTH_TEST);
    if (particles) effects_.draw_in_eye(*particles, in_eye, v);
}

}  // namespace lf
