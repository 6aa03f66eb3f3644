// EffectsView: what the 3D view draws over the lit scene: the line renderers' beams as thin
// bright lines (a few pixels wide near the eye, still a pixel and more far off), the shots'
// tracers, bullet holes on their surfaces, and the particles as soft round sprites lit by the
// scene's light and fog, in one batched draw, fading where they meet a wall or the ground; blast
// scorches under the holes; the flash on the weapon in hand goes over that weapon, in its own
// space.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "frontend/combat_feedback.h"
#include "frontend/eye_view.h"
#include "frontend/gl_objects.h"
#include "frontend/painter.h"
#include "frontend/particles.h"

namespace lf {

class World;

// The world width that shows as `width` does, clamped to `pixels` on screen, `distance` from an
// eye whose unit one unit away spans `focal_pixels`.
float clamped_width(float width, float distance, float focal_pixels, const Spread& pixels);

class EffectsView {
  public:
    EffectsView();

    // Line renderers, depth-tested against the scene, as wide on screen as `tuning` allows.
    void draw_beams(const World& world, const EyeView& view, Painter& painter,
                    const EffectTuning& tuning);
    // Holes, tracers and the world's particles. `muzzle` is the weapon in hand's muzzle in the
    // eye's space, where the player's tracers start.
    void draw_world(const EyeView& view, const CombatFeedback* feedback,
                    const ParticleSystem* particles, const glm::vec3* muzzle, Painter& painter,
                    const EffectTuning& tuning);
    // The particles in the eye's space, through the weapon in hand's projection.
    void draw_in_eye(const ParticleSystem& particles, const glm::mat4& projection,
                     const EyeView& view);

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 corner;  // -1..1 across the sprite
        glm::vec4 color;
        float glow;
        float shape;        // 0: a soft puff, 1: a hole, 2: a scorch
        float soft;         // how far in front of its surface a puff fades out; 0: never
        glm::vec4 surface;  // the plane it came off (Particle::surface)
    };

    void sprite(const glm::vec3& centre, const glm::vec3& across, const glm::vec3& along,
                const glm::vec4& color, float glow, float shape, float soft,
                const glm::vec4& surface);
    void particles(const ParticleSystem& system, bool in_eye, const glm::vec3& eye,
                   const glm::vec3& right, const glm::vec3& up, float softness, float focal_pixels);
    void marks(const ParticleSystem& system, const std::vector<BulletHole>& all, float shape);
    void flush(const glm::mat4& view_projection, const EyeView& view, glm::vec3 eye,
               float near_fade = 0.0f);

    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    std::vector<Vertex> vertices_;
    std::vector<std::pair<float, std::size_t>> order_;
    GLint u_view_projection_ = -1, u_eye_ = -1, u_light_ = -1, u_fog_color_ = -1,
          u_fog_density_ = -1, u_near_fade_ = -1;
};

}  // namespace lf
