// SceneView: the 3D picture from the main camera, and from every camera that draws into a
// render texture: the mesh renderers' primitives in their materials' colours and textures, line
// renderers as camera-facing ribbons, one directional light and the scene's distance fog. Level
// geometry without a renderer of its own (the test levels, the mission yards) shows its solid box
// colliders, so it reads. Over the main view go the shot effects (tracers, flashes, puffs and
// sparks, soldiers flinching as they are hit) and, last, the held weapon in its own space.
#pragma once

#include <map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/renderer.h"
#include "frontend/combat_feedback.h"
#include "frontend/gl_objects.h"
#include "frontend/painter.h"
#include "frontend/texture_library.h"
#include "frontend/viewmodel.h"

namespace lf {

class World;
class GameObject;

glm::mat4 world_matrix(const GameObject& object);

class SceneView {
  public:
    SceneView();

    // Draws the pictures of the cameras with a render texture, then clears to the main
    // camera's background (or the fog's) and draws the world's 3D objects from it.
    // With `feedback`, hit soldiers flinch and the shot effects show; with `held`, the weapon in
    // hand is drawn over everything else of the 3D picture.
    void draw(const World& world, glm::ivec2 size, TextureLibrary& textures, Painter& painter,
              const CombatFeedback* feedback = nullptr, const Viewmodel* held = nullptr);

    struct View;

  private:
    void draw_effects(const World& world, const View& view, const CombatFeedback& feedback,
                      const Viewmodel* held, Painter& painter);
    void draw_viewmodel(const Viewmodel& held, glm::ivec2 size, TextureLibrary& textures);
    void draw_view(const World& world, const View& view, glm::ivec2 size, TextureLibrary& textures,
                   Painter& painter, const CombatFeedback* feedback = nullptr);
    struct Mesh {
        gl::VertexArray vao;
        gl::Buffer vbo;
        GLsizei count = 0;
    };
    const Mesh& mesh(Primitive primitive);
    void draw_mesh(const Mesh& mesh, const glm::mat4& model, const Material& material,
                   TextureLibrary& textures);

    gl::Program program_;
    std::map<Primitive, Mesh> meshes_;
    GLint u_view_projection_ = -1, u_model_ = -1, u_color_ = -1, u_uv_scale_ = -1,
          u_uv_offset_ = -1, u_textured_ = -1, u_light_ = -1, u_eye_ = -1, u_fog_color_ = -1,
          u_fog_density_ = -1;
};

}  // namespace lf
