// SkyView: what the main view shows beyond the play area, drawn after the scene so that only
// what nothing nearer covers pays for it: the backdrops (engine/render/backdrop.h), the clouds
// drifting on the sky's wind, the sky's gradient with its sun or moon, then the stars.
#pragma once

#include <map>
#include <vector>

#include <glm/mat4x4.hpp>

#include <glm/vec3.hpp>

#include "frontend/eye_view.h"
#include "frontend/gl_objects.h"
#include "frontend/model_meshes.h"

namespace lf {

class Sky;
class World;

class SkyView {
  public:
    // The scene's light, as the rest of the view is lit.
    struct Light {
        glm::vec3 sunlight{0.0f, -1.0f, 0.0f};  // the way it travels
        glm::vec3 sun_color{1.0f};
        glm::vec3 ambient{0.5f};
    };

    SkyView();

    // Into the bound picture, over what is drawn there, with its depth.
    void draw(const World& world, const EyeView& view, const Light& light);

    // Where cloud `index` of `count` stands at game time `time` under `sky`, and how large it
    // is drawn (0 while it is off the wind's edge); for tests of the drift.
    struct Cloud {
        glm::vec3 position{0.0f};
        float scale = 0.0f;
        float turn = 0.0f;  // radians about the vertical
        int shape = 0;
    };
    static Cloud cloud(const Sky& sky, int index, double time);
    // How many clouds `sky`'s cover makes.
    static int cloud_count(const Sky& sky);

  private:
    void draw_backdrops(const World& world);
    void draw_clouds(const World& world, const Sky& sky);
    void draw_dome(const Sky& sky, bool of_scene, const EyeView& view);
    void draw_stars(const Sky& sky, const EyeView& view);
    void shape_uniforms(const EyeView& view, const Light& light);
    // A still model's nodes placed as it was made, worked out once.
    const std::vector<glm::mat4>& rest_nodes(const ModelMeshes::Uploaded& model);

    gl::Program shape_program_;
    gl::Program dome_program_;
    gl::Program star_program_;
    gl::VertexArray dome_vao_;
    gl::VertexArray star_vao_;
    gl::Buffer star_vbo_;
    int stars_made_ = -1;
    ModelMeshes models_;
    std::map<const ModelMeshes::Uploaded*, std::vector<glm::mat4>> rest_nodes_;
    GLint u_view_projection_ = -1, u_model_ = -1, u_color_ = -1, u_sunlight_ = -1,
          u_sun_color_ = -1, u_ambient_ = -1, u_eye_ = -1, u_fog_color_ = -1, u_fog_density_ = -1,
          u_haze_ = -1, u_mist_height_ = -1, u_glow_ = -1, u_cloud_ = -1;
    GLint d_inverse_ = -1, d_eye_ = -1, d_horizon_ = -1, d_zenith_ = -1, d_band_ = -1,
          d_to_sun_ = -1, d_sun_color_ = -1, d_sun_radius_ = -1, d_halo_ = -1, d_moon_ = -1;
    GLint t_view_projection_ = -1, t_eye_ = -1, t_pixels_ = -1, t_color_ = -1, t_to_sun_ = -1,
          t_sun_radius_ = -1;
};

}  // namespace lf
