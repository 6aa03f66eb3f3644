// ShadowMap: the sun's depth picture, a square of the world around where the eye looks, taken
// from the sun's side each frame and read back by the scene's shader to darken what lies behind
// something else.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "frontend/gl_objects.h"

namespace lf {

class ShadowMap {
  public:
    explicit ShadowMap(int size);

    // Fits the sun's view to `radius` units around the point ahead of `eye` along `forward`,
    // snapped to whole texels so that shadows stand still while the eye turns.
    void fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& sun_direction,
             float radius);
    const glm::mat4& light_matrix() const { return light_matrix_; }

    // Draws between these go into the map.
    void begin() const;
    void end() const;
    GLuint texture() const { return depth_.id(); }

  private:
    int size_;
    gl::Texture depth_;
    gl::Framebuffer framebuffer_;
    glm::mat4 light_matrix_{1.0f};
};

}  // namespace lf
