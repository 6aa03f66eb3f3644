// GL objects as move-only owners (program, buffer, vertex array, texture, render target) and the
// shader compiler that names the shader in its error.
#pragma once

#include <string>
#include <utility>

#include <epoxy/gl.h>

namespace lf::gl {

template <void (*Delete)(GLuint)>
class Owned {
  public:
    Owned() = default;
    explicit Owned(GLuint id) : id_(id) {}
    ~Owned() {
        if (id_) Delete(id_);
    }
    Owned(Owned&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            if (id_) Delete(id_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
};

inline void delete_program(GLuint id) {
    glDeleteProgram(id);
}
inline void delete_buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void delete_vertex_array(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void delete_texture(GLuint id) {
    glDeleteTextures(1, &id);
}

inline void delete_framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void delete_renderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}

using Program = Owned<delete_program>;
using Buffer = Owned<delete_buffer>;
using VertexArray = Owned<delete_vertex_array>;
using Texture = Owned<delete_texture>;
using Framebuffer = Owned<delete_framebuffer>;
using Renderbuffer = Owned<delete_renderbuffer>;

// A picture to draw into: an RGBA colour texture with a depth buffer.
struct RenderTarget {
    Framebuffer framebuffer;
    Texture color;
    Renderbuffer depth;
    int width = 0;
    int height = 0;
};

Buffer make_buffer();
VertexArray make_vertex_array();
Texture make_texture();
// An RGBA texture from tightly packed pixels, linear filtering, clamped at the edges.
Texture make_rgba_texture(int width, int height, const unsigned char* pixels);

// Throws std::runtime_error naming `name` when the driver cannot make it whole.
RenderTarget make_render_target(const std::string& name, int width, int height);

// Throws std::runtime_error naming `name` and the driver's log when a stage does not compile
// or the program does not link.
Program compile_program(const std::string& name, const char* vertex_source,
                        const char* fragment_source);

}  // namespace lf::gl
