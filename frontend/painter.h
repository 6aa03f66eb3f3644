// Painter: batched flat and textured triangles in screen pixels (the canvas, the overlay, the
// console, cards) or through a 3D view (line renderers), coloured per vertex.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/render/overlay.h"
#include "frontend/gl_objects.h"

namespace lf {

struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

class Painter {
  public:
    Painter();

    // Screen pixels, top-left origin, for a screen of this size.
    void begin_screen(int width, int height);
    // World space through a camera's view and projection.
    void begin_world(const glm::mat4& view_projection);
    void end() { flush(); }

    void rect(const ScreenRect& r, const Color& color);
    void frame(const ScreenRect& r, const Color& color, float thickness);
    // texture 0: a flat rectangle.
    void image(const ScreenRect& r, GLuint texture, const Color& color, const UvRect& uv = {});
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& ca,
                  const glm::vec4& cb, const glm::vec4& cc);

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void use_texture(GLuint texture);
    void flush();

    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    gl::Texture white_;
    GLint mvp_ = -1;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
};

inline glm::vec4 to_vec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace lf
