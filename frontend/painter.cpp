/*
 * Collects triangles in one vertex list so that many shapes share a draw call. A begin call sets
 * the matrix, shapes append vertices, and the list goes to GL when the texture changes, another
 * begin comes or end() is called. Shapes are thus drawn in the order they were added. Blending and
 * depth settings are left to the caller and apply at the moment of drawing, not when a shape is
 * added.
 */
#include "frontend/painter.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace lf {

namespace {

const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// With the white pixel bound the product is the vertex colour alone, so flat shapes need no shader
// of their own.
const char* fragment_source = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace

Painter::Painter()
    : program_(gl::compile_program("painter", vertex_source, fragment_source)),
      vao_(gl::make_vertex_array()),
      vbo_(gl::make_buffer()) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = gl::make_rgba_texture(1, 1, white);
    mvp_ = glGetUniformLocation(program_.id(), "u_mvp");
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void Painter::begin_screen(int width, int height) {
    // Comes first so that shapes already queued are drawn with the matrix they were added under.
    flush();
    // Bottom is the height and top is 0, which puts y = 0 at the upper edge and makes y grow
    // downwards.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    glUseProgram(program_.id());
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(ortho));
}

void Painter::begin_world(const glm::mat4& view_projection) {
    flush();
    glUseProgram(program_.id());
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(view_projection));
}

void Painter::use_texture(GLuint texture) {
    if (texture == 0) texture = white_.id();
    // One draw call uses one texture, so what is queued is drawn before the switch.
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

void Painter::rect(const ScreenRect& r, const Color& color) {
    image(r, 0, color);
}

void Painter::frame(const ScreenRect& r, const Color& color, float t) {
    rect({r.x, r.y, r.width, t}, color);
    rect({r.x, r.y + r.height - t, r.width, t}, color);
    // The sides leave out the corners the top and bottom bars already cover, which a translucent
    // colour would otherwise blend twice: a frame 50 high with t = 2 has sides of 46.
    rect({r.x, r.y + t, t, r.height - 2 * t}, color);
    rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

void Painter::image(const ScreenRect& r, GLuint texture, const Color& color, const UvRect& uv) {
    use_texture(texture);
    const glm::vec4 c = to_vec4(color);
    const Vertex a{{r.x, r.y, 0}, {uv.u0, uv.v0}, c};
    const Vertex b{{r.x + r.width, r.y, 0}, {uv.u1, uv.v0}, c};
    const Vertex d{{r.x + r.width, r.y + r.height, 0}, {uv.u1, uv.v1}, c};
    const Vertex e{{r.x, r.y + r.height, 0}, {uv.u0, uv.v1}, c};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void Painter::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec4& ca, const glm::vec4& cb, const glm::vec4& cc) {
    use_texture(0);
    vertices_.insert(vertices_.end(), {{a, {0, 0}, ca}, {b, {0, 0}, cb}, {c, {0, 0}, cc}});
}

void Painter::flush() {
    if (vertices_.empty()) return;
    // The matrix is kept by the program, so the one set by the last begin call still holds here.
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_.id());
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace lf
