#include "frontend/effects_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace lf {

namespace {

const char* const vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_glow;
layout(location = 4) in float a_shape;
layout(location = 5) in float a_soft;
layout(location = 6) in vec4 a_surface;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
out vec2 v_corner;
out vec4 v_color;
out float v_glow;
out float v_shape;
out float v_distance;
out float v_soft;
out float v_above;
void main() {
    v_corner = a_corner;
    v_soft = a_soft;
    // How far in front of its surface this corner lies (a plane carried whole: the sprite is
    // flat, so the distance runs linearly across it).
    v_above = dot(a_surface.xyz, a_surface.xyz) > 0.5 ? dot(a_surface.xyz, a_position) + a_surface.w
                                                     : 1.0e6;
    v_color = a_color;
    v_glow = a_glow;
    v_shape = a_shape;
    v_distance = length(a_position - u_eye);
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Round and soft to the edge; a hole is a dark core in a lighter rim, a scorch a dark blot with
// a ragged edge. A soft sprite fades as it nears the surface it came off (the wall struck, the
// ground under a blast), so it never shows the line where it cuts through it, and as it nears
// the eye, so a puff at the eye fills no screen. (Fading against the scene's depth would need the
// depth copied out between the scene and the sprites, which stalls a software rasteriser for
// several milliseconds a frame.) What glows adds its light (premultiplied: its alpha stays out
// of the blend), dimmed as the fog takes it.
const char* const fragment_source = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
in float v_glow;
in float v_shape;
in float v_distance;
in float v_soft;
in float v_above;
uniform vec3 u_light;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_near_fade;
out vec4 o_color;
void main() {
    float r2 = dot(v_corner, v_corner);
    if (r2 >= 1.0) discard;
    vec3 rgb = v_color.rgb;
    float a;
    if (v_shape < 0.5) {
        a = v_color.a * pow(1.0 - r2, 1.5);
        if (v_soft > 0.0) a *= clamp(v_above / v_soft, 0.0, 1.0);
        if (u_near_fade > 0.0) a *= clamp(v_distance / u_near_fade, 0.0, 1.0);
    } else if (v_shape > 1.5) {
        float r = sqrt(r2);
        float angle = atan(v_corner.y, v_corner.x);
        float ragged = 0.12 * sin(angle * 5.0 + v_color.a * 40.0) + 0.08 * sin(angle * 11.0);
        a = v_color.a * smoothstep(1.0, 0.45, r + ragged * r);
        rgb *= mix(0.7, 1.6, smoothstep(0.3, 0.9, r));
    } else {
        float r = sqrt(r2);
        a = v_color.a * smoothstep(1.0, 0.7, r);
        rgb *= mix(0.4, 2.2, smoothstep(0.45, 0.8, r));
    }
    vec3 lit = rgb * mix(u_light, vec3(1.0), v_glow);
    float d = v_distance * u_fog_density;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    lit = mix(lit, u_fog_color, fog);
    float adds = v_glow * (1.0 - fog);
    o_color = vec4(lit * a, a * (1.0 - adds));
}
)";

constexpr float beam_clearance = 1.0f;  // world units a beam keeps from the eye

// Moves `end` along the segment toward `other` until it lies beam_clearance from the eye; false
// when the whole segment lies closer than that.
bool keep_from_eye(glm::vec3& end, const glm::vec3& other, const glm::vec3& eye) {
    const float near = glm::distance(end, eye);
    if (near >= beam_clearance) return true;
    const float length = glm::distance(end, other);
    if (glm::distance(other, eye) < beam_clearance || length < 1e-6f) return false;
    end += (other - end) * std::min(1.0f, (beam_clearance - near) / length);
    return true;
}

// A ribbon from a to b facing the eye, each end its own width and colour.
void ribbon(Painter& painter, const EyeView& v, const glm::vec3& a, const glm::vec3& b,
            float width_a, float width_b, const glm::vec4& colour_a, const glm::vec4& colour_b,
            const Spread& clamp) {
    glm::vec3 side = glm::cross(b - a, v.eye - a);
    if (glm::length(side) < 1e-6f) return;
    side = glm::normalize(side) * 0.5f;
    const glm::vec3 sa =
        side * clamped_width(width_a, glm::distance(a, v.eye), v.focal_pixels, clamp);
    const glm::vec3 sb =
        side * clamped_width(width_b, glm::distance(b, v.eye), v.focal_pixels, clamp);
    painter.triangle(a - sa, a + sa, b + sb, colour_a, colour_a, colour_b);
    painter.triangle(a - sa, b + sb, b - sb, colour_a, colour_b, colour_b);
}

bool drawn(const Renderer& r) {
    return r.is_active_and_enabled();
}

}  // namespace

float clamped_width(float width, float distance, float focal_pixels, const Spread& clamp) {
    if (distance <= 0.0f || focal_pixels <= 0.0f) return width;
    const float pixels = std::clamp(width * focal_pixels / distance, clamp.min, clamp.max);
    return pixels * distance / focal_pixels;
}

EffectsView::EffectsView()
    : program_(gl::compile_program("effects", vertex_source, fragment_source)),
      vao_(gl::make_vertex_array()),
      vbo_(gl::make_buffer()) {
    const GLuint p = program_.id();
    u_view_projection_ = glGetUniformLocation(p, "u_view_projection");
    u_eye_ = glGetUniformLocation(p, "u_eye");
    u_light_ = glGetUniformLocation(p, "u_light");
    u_fog_color_ = glGetUniformLocation(p, "u_fog_color");
    u_fog_density_ = glGetUniformLocation(p, "u_fog_density");
    u_near_fade_ = glGetUniformLocation(p, "u_near_fade");
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    const auto attribute = [](GLuint at, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, corner));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 1, offsetof(Vertex, glow));
    attribute(4, 1, offsetof(Vertex, shape));
    attribute(5, 1, offsetof(Vertex, soft));
    attribute(6, 4, offsetof(Vertex, surface));
    glBindVertexArray(0);
}

void EffectsView::draw_beams(const World& world, const EyeView& v, Painter& painter,
                             const EffectTuning& tuning) {
    painter.begin_world(v.view_projection);
    for (const LineRenderer* line : world.find_all<LineRenderer>()) {
        if (!drawn(*line) || line->position_count() < 2) continue;
        const float count = static_cast<float>(line->position_count() - 1);
        const glm::vec4 tint = to_vec4(line->drawn_material(0).color);
        auto width = [&](float t) {
            return line->start_width + (line->end_width - line->start_width) * t;
        };
        auto colour = [&](float t) {
            return glm::mix(to_vec4(line->start_color), to_vec4(line->end_color), t) * tint;
        };
        for (std::size_t i = 0; i + 1 < line->position_count(); ++i) {
            glm::vec3 a = line->world_position(i);
            glm::vec3 b = line->world_position(i + 1);
            // A beam that ends on the player (a laser sight held on him) stops short of the eye,
            // as it would read from behind a face.
            if (!keep_from_eye(a, b, v.eye) || !keep_from_eye(b, a, v.eye)) continue;
            const float ta = static_cast<float>(i) / count;
            const float tb = static_cast<float>(i + 1) / count;
            ribbon(painter, v, a, b, width(ta), width(tb), colour(ta), colour(tb),
                   tuning.beam_pixels);
        }
    }
    painter.end();
}

void EffectsView::sprite(const glm::vec3& centre, const glm::vec3& across, const glm::vec3& along,
                         const glm::vec4& color, float glow, float shape, float soft,
                         const glm::vec4& surface) {
    const Vertex corners[4] = {
        {centre - across - along, {-1, -1}, color, glow, shape, soft, surface},
        {centre + across - along, {1, -1}, color, glow, shape, soft, surface},
        {centre + across + along, {1, 1}, color, glow, shape, soft, surface},
        {centre - across + along, {-1, 1}, color, glow, shape, soft, surface},
    };
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
}

void EffectsView::particles(const ParticleSystem& system, bool in_eye, const glm::vec3& eye,
                            const glm::vec3& right, const glm::vec3& up, float softness,
                            float focal_pixels) {
    // Far to near, so that nearer smoke covers farther.
    order_.clear();
    const auto& all = system.particles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].in_eye != in_eye) continue;
        const glm::vec3 d = all[i].position - eye;
        order_.emplace_back(glm::dot(d, d), i);
    }
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a > b; });
    for (const auto& [distance, i] : order_) {
        const Particle& p = all[i];
        // Far off, an impact still shows a few pixels across.
        const float least =
            focal_pixels > 0.0f ? p.look->least_pixels * std::sqrt(distance) / focal_pixels : 0.0f;
        const float r = std::max(p.radius(), least);
        const glm::vec4 colour = p.color();
        const float speed = glm::length(p.velocity);
        if (p.look->stretch > 0.0f && speed > 1e-3f) {
            // Drawn out along its flight, as a streak of light.
            const glm::vec3 axis = p.velocity / speed;
            glm::vec3 side = glm::cross(axis, eye - p.position);
            if (glm::length(side) > 1e-6f) {
                side = glm::normalize(side) * r;
                sprite(p.position, side, axis * (r + speed * p.look->stretch), colour, p.look->glow,
                       0.0f, r * softness, p.surface);
                continue;
            }
        }
        sprite(p.position, right * r, up * r, colour, p.look->glow, 0.0f, r * softness, p.surface);
    }
}

void EffectsView::flush(const glm::mat4& view_projection, const EyeView& v, glm::vec3 eye,
                        float near_fade) {
    if (vertices_.empty()) return;
    glUseProgram(program_.id());
    glUniform1f(u_near_fade_, near_fade);
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(u_eye_, 1, glm::value_ptr(eye));
    glUniform3fv(u_light_, 1, glm::value_ptr(v.light));
    glUniform3f(u_fog_color_, v.fog_color.r, v.fog_color.g, v.fog_color.b);
    glUniform1f(u_fog_density_, v.fog_density);
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    vertices_.clear();
}

void EffectsView::marks(const ParticleSystem& system, const std::vector<BulletHole>& all,
                        float shape) {
    for (const BulletHole& h : all) {
        const DecalTuning& look = h.look ? *h.look : system.tuning().bullet_holes;
        const glm::vec3 n = glm::normalize(h.normal);
        const glm::vec3 base = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 t = glm::normalize(glm::cross(n, base));
        const glm::vec3 b = glm::cross(n, t);
        const glm::vec3 across = (t * std::cos(h.angle) + b * std::sin(h.angle)) * h.size;
        sprite(h.position, across, glm::cross(n, across),
               glm::vec4(glm::vec3(look.color), system.opacity(h)), 0.0f, shape, 0.0f,
               glm::vec4(0.0f));
    }
}

void EffectsView::draw_world(const EyeView& v, const CombatFeedback* feedback,
                             const ParticleSystem* system, const glm::vec3* muzzle,
                             Painter& painter, const EffectTuning& tuning) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (system && (!system->holes().empty() || !system->scorches().empty())) {
        // Scorches under the holes shot into them afterwards.
        marks(*system, system->scorches(), 2.0f);
        marks(*system, system->holes(), 1.0f);
        // Pulled toward the eye in depth, so a mark never flickers in and out of its wall.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2.0f, -4.0f);
        flush(v.view_projection, v, v.eye);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (feedback && !feedback->effects().empty()) {
        // The player's shots leave the eye; their tracers start at the weapon's muzzle.
        const glm::vec3 from_hand = muzzle ? *muzzle : v.eye;
        const double now = feedback->now();
        painter.begin_world(v.view_projection);
        for (const ShotEffect& e : feedback->effects()) {
            if (e.kind != EffectKind::tracer) continue;
            const float k = e.strength(now);
            const glm::vec3 from = e.by_player ? from_hand : e.at;
            // The streak runs ahead along the shot over its short life.
            const float run = 1.0f - k;
            glm::vec3 head = glm::mix(from, e.to, std::min(1.0f, 0.35f + run));
            glm::vec3 tail = glm::mix(from, e.to, std::max(0.0f, run - 0.1f));
            // A shot coming at the eye ends short of it.
            if (!keep_from_eye(head, tail, v.eye) || !keep_from_eye(tail, head, v.eye)) continue;
            const float width = e.by_player ? 0.025f : 0.04f;
            ribbon(painter, v, tail, head, width, width, {1.0f, 0.85f, 0.4f, 0.0f},
                   {1.0f, 0.9f, 0.55f, 0.9f * k + 0.1f}, tuning.tracer_pixels);
        }
        painter.end();
    }
    if (system) {
        const float softness = system->tuning().soft_depth;
        particles(*system, false, v.eye, v.right, v.up, softness, v.focal_pixels);
        flush(v.view_projection, v, v.eye, system->tuning().near_fade);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void EffectsView::draw_in_eye(const ParticleSystem& system, const glm::mat4& projection,
                              const EyeView& v) {
    particles(system, true, glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, 0.0f, 0.0f);
    if (vertices_.empty()) return;
    EyeView clear = v;
    clear.fog_density = 0.0f;
    glDisable(GL_DEPTH_TEST);
    flush(projection, clear, glm::vec3(0.0f));
}

}  // namespace lf
