// SceneView: the 3D picture from the main camera, and from every camera that draws into a
// render texture: models posed by their clips and skinned on the GPU, the mesh renderers'
// primitives in their materials' colours and textures, line renderers as camera-facing ribbons,
// one sun with a shadow map around the eye, sky and ambient light, and the scene's distance fog;
// beyond them the sky, its clouds and the backdrops (frontend/sky_view.h).
// Level geometry without a renderer or model of its own (the test levels, the mission yards)
// shows its solid box colliders, textured by the level surface over them, so it reads. Over the
// main view go the effects (frontend/effects_view.h: beams, tracers, bullet holes, particles;
// soldiers flinch as they are hit) and, last, the weapon in hand in its own space with the flash
// on its muzzle.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/renderer.h"
#include "frontend/combat_feedback.h"
#include "frontend/effects_view.h"
#include "frontend/eye_view.h"
#include "frontend/gl_objects.h"
#include "frontend/model_meshes.h"
#include "frontend/painter.h"
#include "frontend/particles.h"
#include "frontend/shadow_map.h"
#include "frontend/sky_view.h"
#include "frontend/texture_library.h"
#include "frontend/viewmodel.h"

namespace lf {

class Camera;
class World;
class GameObject;

glm::mat4 world_matrix(const GameObject& object);

class SceneView {
  public:
    SceneView();

    // Draws the pictures of the cameras with a render texture, then clears to the main
    // camera's background (or the fog's) and draws the world's 3D objects from it.
    // With `feedback`, hit soldiers flinch and the tracers show; with `held`, the weapon in
    // hand is drawn over everything else of the 3D picture; with `particles`, the particles and
    // bullet holes show.
    void draw(const World& world, glm::ivec2 size, TextureLibrary& textures, Painter& painter,
              const CombatFeedback* feedback = nullptr, const Viewmodel* held = nullptr,
              const ParticleSystem* particles = nullptr);

    using View = EyeView;

  private:
    // One thing to draw: a vertex array with its placement and material.
    struct Item {
        GLuint vao = 0;
        GLsizei count = 0;
        bool indexed = false;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        GLuint texture = 0;
        glm::vec2 uv_scale{1.0f};
        glm::vec2 uv_offset{0.0f};
        float world_tile =
            0.0f;           // > 0: the texture is laid in world space, this many units a repeat
        int joints = -1;    // the skin's matrices in joints_, if skinned
        bool casts = true;  // drawn into the shadow map
    };

    void draw_view(const World& world, const View& view, glm::ivec2 size, TextureLibrary& textures,
                   Painter& painter, bool shadows);
    void collect(const World& world, TextureLibrary& textures);
    void collect_models(const World& world);
    void draw_items(GLint u_model, GLint u_skinned, GLint u_joints, bool shaded, bool casters_only);
    // The weapon in hand, then the particles in its space (its muzzle's flash).
    void draw_viewmodel(const World& world, const Viewmodel& held, const Camera& camera,
                        const View& view, glm::ivec2 size, const ParticleSystem* particles);
    // A model's parts as items, posed and placed.
    void add_model(const ModelMeshes::Uploaded& uploaded, const Pose& pose, const glm::mat4& placed,
                   const glm::vec4& tint);
    // The sun, sky and fog uniforms of the scene program for `view`.
    void light(const View& view);
    // A hit soldier jerks back and lights up for a moment.
    void flinch(const GameObject& object, glm::mat4& model, glm::vec4& color) const;
    struct Mesh {
        gl::VertexArray vao;
        gl::Buffer vbo;
        GLsizei count = 0;
    };
    const Mesh& mesh(Primitive primitive);

    gl::Program program_;
    gl::Program shadow_program_;
    std::map<Primitive, Mesh> meshes_;
    ModelMeshes models_;
    std::unique_ptr<ShadowMap> shadow_map_;
    EffectsView effects_;
    SkyView sky_;
    glm::vec3 sunlight_{0.0f, -1.0f, 0.0f};  // the way the sun's light travels this frame
    std::vector<Item> items_;
    unsigned frames_ = 0;
    std::vector<std::vector<glm::mat4>> joints_;
    long frame_ = 0;
    std::map<GLuint, long> pictures_drawn_;      // by framebuffer, the frame each was last drawn
    const CombatFeedback* feedback_ = nullptr;   // during draw()
    const ParticleSystem* particles_ = nullptr;  // during draw()
    EffectTuning default_tuning_;                // without particles
    const EffectTuning& tuning() const {
        return particles_ ? particles_->tuning() : default_tuning_;
    }
    GLint u_view_projection_ = -1, u_model_ = -1, u_color_ = -1, u_uv_scale_ = -1,
          u_uv_offset_ = -1, u_textured_ = -1, u_world_tile_ = -1, u_skinned_ = -1, u_joints_ = -1,
          u_sun_ = -1, u_sun_color_ = -1, u_sky_ambient_ = -1, u_ground_ambient_ = -1,
          u_light_matrix_ = -1, u_shadowed_ = -1, u_shadow_map_ = -1, u_texture_ = -1, u_eye_ = -1,
          u_fog_color_ = -1, u_fog_density_ = -1;
    GLint s_view_projection_ = -1, s_model_ = -1, s_skinned_ = -1, s_joints_ = -1;
};

}  // namespace lf
