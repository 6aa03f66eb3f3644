/*
 * Creates OpenGL objects and hands them back in move-only owners, so a GL name is deleted when its
 * owner is destroyed. make_render_target builds its colour image with make_rgba_texture, then adds
 * a depth renderbuffer and a framebuffer. compile_program sends both sources through compile_stage
 * before linking them. The code needs a current GL context and leaves changed bindings as they
 * are. An incomplete framebuffer, a failed compile and a failed link are thrown as
 * std::runtime_error.
 */
#include "frontend/gl_objects.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace lf::gl {

Buffer make_buffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}

VertexArray make_vertex_array() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

Texture make_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}

Texture make_rgba_texture(int width, int height, const unsigned char* pixels) {
    Texture texture = make_texture();
    // The texture is still bound on return, and the unpack alignment stays at 1 for later uploads.
    // Null `pixels`, as make_render_target passes, allocates storage with undefined contents.
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter reads mipmaps. Only level 0 is uploaded here, so without this
    // setting the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

RenderTarget make_render_target(const std::string& name, int width, int height) {
    RenderTarget target;
    target.width = width;
    target.height = height;
    target.color = make_rgba_texture(width, height, nullptr);
    glBindTexture(GL_TEXTURE_2D, target.color.id());
    // Replaces the repeat wrap from make_rgba_texture, so filtering at one edge does not blend in
    // the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    // The owner takes the name at once, so the throw below releases it along with the colour
    // texture.
    target.depth = Renderbuffer(depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    target.framebuffer = Framebuffer(framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color.id(),
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status had to be read while the framebuffer was bound. Unbinding before the test leaves
    // framebuffer 0 bound on the failure path too.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("render texture \"" + name + "\" (" + std::to_string(width) +
                                 " x " + std::to_string(height) +
                                 "): the driver could not make its framebuffer (status " +
                                 std::to_string(status) + ")");
    }
    return target;
}

namespace {

GLuint compile_stage(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the terminating null. At least one zeroed char is kept, so an empty
        // log still reads as a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + " does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

Program compile_program(const std::string& name, const char* vertex_source,
                        const char* fragment_source) {
    GLuint vertex = compile_stage(name + " (vertex)", GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = compile_stage(name + " (fragment)", GL_FRAGMENT_SHADER, fragment_source);
    Program program(glCreateProgram());
    glAttachShader(program.id(), vertex);
    glAttachShader(program.id(), fragment);
    glLinkProgram(program.id());
    // A shader that is still attached is only flagged for deletion, and goes when the program
    // does. The link result is unaffected.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program.id(), length, nullptr, log.data());
        throw std::runtime_error("shader " + name + " does not link: " + log.data());
    }
    return program;
}

}  // namespace lf::gl
