/*
 * Renders depth as seen from the sun into a square texture that a shader can compare against. For
 * each frame, fit sets the matrix, the casters are drawn with it between begin and end, and the
 * scene then samples the texture through the same matrix.
 */
#include "frontend/shadow_map.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace lf {

ShadowMap::ShadowMap(int size) : size_(size), depth_(gl::make_texture()) {
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float outside[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // beyond the map nothing is in shadow
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, outside);
    // A shadow sampler returns the result of the comparison: 1, lit, where the tested depth is no
    // greater than the stored one. Linear filtering then blends such results and softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    framebuffer_ = gl::Framebuffer(fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    // There is no colour attachment, so drawing and reading colour must be off for the framebuffer
    // to count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
}

// The direction runs from the sun towards the ground and must have unit length.
void ShadowMap::fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& sun_direction,
                    float radius) {
    glm::vec3 ahead(forward.x, 0.0f, forward.z);
    // Looking straight up or down leaves no level direction, so the centre falls on the eye.
    // Otherwise, with radius 40, it lies 20 units ahead.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0.0f);
    const glm::vec3 centre = eye + ahead * (radius * 0.5f);
    // lookAt breaks down when up runs along the view, so a near-vertical sun takes z instead.
    const glm::vec3 up =
        std::abs(sun_direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Radius 40 gives 160: the sun's eye stands 80 before the centre and the box reaches about 80
    // beyond it.
    const float depth = radius * 4.0f;
    glm::mat4 view = glm::lookAt(centre - sun_direction * depth * 0.5f, centre, up);
    // Whole texels: the centre moves in steps of one texel of the map.
    const float texel = 2.0f * radius / static_cast<float>(size_);
    glm::vec4 origin = view * glm::vec4(centre, 1.0f);
    const glm::vec2 snap(std::floor(origin.x / texel) * texel - origin.x,
                         std::floor(origin.y / texel) * texel - origin.y);
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * view;
    light_matrix_ = glm::ortho(-radius, radius, -radius, radius, 0.1f, depth) * view;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths back, more on steep slopes, so that a lit surface does not shadow
    // itself. The viewport and depth test stay as set here after end.
    glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::end() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace lf
