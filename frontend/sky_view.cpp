/*
 * Draws what lies behind the scene in three passes: backdrops and clouds as solid shapes, then the
 * dome on the far plane, then stars added onto the dome. The dome takes its horizon from the same
 * fog colour that the shapes fade into, so they melt into it. Clouds and stars come from a hash of
 * their index, so no list of them is kept beyond the star buffer. Uploaded models and their rest
 * matrices are cached between frames. Each helper relies on the depth, blend and program state
 * that draw sets up before it.
 */
#include "frontend/sky_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/pose.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/backdrop.h"
#include "engine/render/sky.h"
#include "engine/scene/asset_library.h"
#include "frontend/scene_view.h"
#include "frontend/sky_shaders.h"

namespace lf {

namespace {

// A full cover is this many clouds, on a square of wind this many units from the middle out.
constexpr int clouds_at_full_cover = 40;
// The square is centred on the world's origin, not on the eye, since cloud positions are used as
// they are.
constexpr float wind_reach = 650.0f;
const std::array<const char*, 3> cloud_models{"sky_cloud_a", "sky_cloud_b", "sky_cloud_c"};
const glm::vec3 star_color{0.92f, 0.94f, 1.0f};

// The same numbers for the same index on every run: a cloud's or a star's own draw.
float unit_hash(std::uint32_t index, std::uint32_t salt) {
    // The salt separates the draws of one index: clouds use 1 to 5 and stars 11 to 13. Another
    // constant or salt would move every cloud or star.
    std::uint32_t h = index * 0x9e3779b1u ^ (salt + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Brings x into [-650, 650): 700 becomes -600 and -700 becomes 600.
float wrapped(float x) {
    const float span = 2.0f * wind_reach;
    return x - span * std::floor((x + wind_reach) / span);
}

glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Needs a current GL context, as it compiles programs and makes buffers. Uniform locations are
// looked up once here and stay good for the life of each linked program.
SkyView::SkyView()
    : shape_program_(gl::compile_program("sky shapes", sky_shaders::shape_vertex_source,
                                         sky_shaders::shape_fragment_source)),
      dome_program_(gl::compile_program("sky", sky_shaders::dome_vertex_source,
                                        sky_shaders::dome_fragment_source)),
      star_program_(gl::compile_program("stars", sky_shaders::star_vertex_source,
                                        sky_shaders::star_fragment_source)),
      dome_vao_(gl::make_vertex_array()),
      star_vao_(gl::make_vertex_array()),
      star_vbo_(gl::make_buffer()) {
    const GLuint p = shape_program_.id();
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    u_view_projection_ = at("u_view_projection");
    u_model_ = at("u_model");
    u_color_ = at("u_color");
    u_sunlight_ = at("u_sunlight");
    u_sun_color_ = at("u_sun_color");
    u_ambient_ = at("u_ambient");
    u_eye_ = at("u_eye");
    u_fog_color_ = at("u_fog_color");
    u_fog_density_ = at("u_fog_density");
    u_haze_ = at("u_haze");
    u_mist_height_ = at("u_mist_height");
    u_glow_ = at("u_glow");
    u_cloud_ = at("u_cloud");
    const GLuint d = dome_program_.id();
    const auto dome_at = [d](const char* name) { return glGetUniformLocation(d, name); };
    d_inverse_ = dome_at("u_inverse");
    d_eye_ = dome_at("u_eye");
    d_horizon_ = dome_at("u_horizon");
    d_zenith_ = dome_at("u_zenith");
    d_band_ = dome_at("u_band");
    d_to_sun_ = dome_at("u_to_sun");
    d_sun_color_ = dome_at("u_sun_color");
    d_sun_radius_ = dome_at("u_sun_radius");
    d_halo_ = dome_at("u_halo");
    d_moon_ = dome_at("u_moon");
    const GLuint t = star_program_.id();
    t_view_projection_ = glGetUniformLocation(t, "u_view_projection");
    t_eye_ = glGetUniformLocation(t, "u_eye");
    t_pixels_ = glGetUniformLocation(t, "u_pixels");
    t_color_ = glGetUniformLocation(t, "u_color");
    t_to_sun_ = glGetUniformLocation(t, "u_to_sun");
    t_sun_radius_ = glGetUniformLocation(t, "u_sun_radius");
}

// A cover of 0.5 gives 20 clouds. A changing cover adds or removes the highest indexes and leaves
// the other clouds where they are.
int SkyView::cloud_count(const Sky& sky) {
    return static_cast<int>(std::lround(static_cast<float>(sky.cloud_cover) *
                                        static_cast<float>(clouds_at_full_cover)));
}

// Works a cloud out from its index and the time alone, so the same moment gives the same sky
// however many frames came before. The index must not be negative, as it also picks the shape.
SkyView::Cloud SkyView::cloud(const Sky& sky, int index, double time) {
    const auto i = static_cast<std::uint32_t>(index);
    const float heading = glm::radians(static_cast<float>(sky.drift_heading));
    // Game time runs to hours: the wind's travel is taken round the square along each side in
    // double first, so that the float position stays exact and each side wraps on its own.
    const double travel = time * static_cast<double>(sky.drift_speed);
    const double span = 2.0 * static_cast<double>(wind_reach);
    const glm::vec2 start{(unit_hash(i, 1) * 2.0f - 1.0f) * wind_reach,
                          (unit_hash(i, 2) * 2.0f - 1.0f) * wind_reach};
    // Heading 0 drifts along +z and 90 along +x. At speed 4 two hours make 28800 units, which fmod
    // leaves as 200; a cloud that began at z 500 is then at 700, and wrapped puts it at -600.
    const glm::vec2 at =
        start + glm::vec2(static_cast<float>(std::fmod(travel * std::sin(heading), span)),
                          static_cast<float>(std::fmod(travel * std::cos(heading), span)));
    Cloud c;
    c.position = {wrapped(at.x), static_cast<float>(sky.cloud_height) + unit_hash(i, 3) * 40.0f,
                  wrapped(at.y)};
    // Shrunk to nothing at the square's edge, where it leaves on one side and comes in on the
    // other, so that none pops.
    const float edge = std::max(std::abs(c.position.x), std::abs(c.position.z));
    // Full size up to 520 units from the middle, half at 585, nothing at 650.
    const float kept =
        1.0f - std::clamp((edge - 0.8f * wind_reach) / (0.2f * wind_reach), 0.0f, 1.0f);
    // Between 1.2 and 2.6 before the shrinking.
    c.scale = (1.2f + 1.4f * unit_hash(i, 4)) * kept;
    c.turn = unit_hash(i, 5) * 6.2831853f;
    c.shape = index % static_cast<int>(cloud_models.size());
    return c;
}

void SkyView::draw(const World& world, const EyeView& v, const Light& light) {
    const Sky* sky = Sky::current(world);
    // Default values stand in when the world has no sky; the dome is then told so and derives its
    // zenith from the fog.
    const Sky clear;
    const Sky& shown = sky ? *sky : clear;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Shapes are opaque and write depth, so they hide one another and the dome behind them in any
    // order.
    glDisable(GL_BLEND);
    glUseProgram(shape_program_.id());
    shape_uniforms(v, light);
    draw_backdrops(world);
    if (sky) draw_clouds(world, *sky);
    glBindVertexArray(0);

    // The dome and stars lie at depth 1 exactly, which GL_LESS would reject against a cleared
    // buffer. They write no depth. The dome must come first, as it is drawn without blending and
    // would cover the stars.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    draw_dome(shown, sky != nullptr, v);
    if (shown.stars > 0) draw_stars(shown, v);
    // Depth writing has to come back on, or the next clear of the depth buffer would do nothing.
    // Blending is left on in its usual form, which replaces the additive one of the stars.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets what backdrops and clouds share. The shape program must be in use already, since glUniform
// writes to the current program.
void SkyView::shape_uniforms(const EyeView& v, const Light& light) {
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(v.view_projection));
    glUniform3fv(u_sunlight_, 1, glm::value_ptr(light.sunlight));
    glUniform3fv(u_sun_color_, 1, glm::value_ptr(light.sun_color));
    glUniform3fv(u_ambient_, 1, glm::value_ptr(light.ambient));
    glUniform3fv(u_eye_, 1, glm::value_ptr(v.eye));
    glUniform3f(u_fog_color_, v.fog_color.r, v.fog_color.g, v.fog_color.b);
    glUniform1f(u_fog_density_, v.fog_density);
}

// The matrices of the unanimated pose, worked out once per model. The key is the model's address,
// so an entry holds only while models_ keeps that model in place.
const std::vector<glm::mat4>& SkyView::rest_nodes(const ModelMeshes::Uploaded& model) {
    auto it = rest_nodes_.find(&model);
    if (it == rest_nodes_.end())
        it = rest_nodes_.emplace(&model, global_matrices(*model.asset, rest_pose(*model.asset)))
                 .first;
    return it->second;
}

void SkyView::draw_backdrops(const World& world) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    // Models can be loaded only through an AssetLibrary; with another scene source there are no
    // backdrops, and draw_clouds stops in the same way.
    if (!assets) return;
    glUniform1i(u_cloud_, 0);
    for (const Backdrop* b : world.find_all<Backdrop>()) {
        if (!b->is_active_and_enabled() || b->file.name.empty()) continue;
        const ModelMeshes::Uploaded* uploaded =
            models_.get(*assets, b->file.name, const_cast<World&>(world).log());
        if (!uploaded) continue;
        const std::vector<glm::mat4>& nodes = rest_nodes(*uploaded);
        const glm::mat4 placed = world_matrix(b->game_object());
        // Two slow waves against each other, so that the wavering never settles into a beat.
        const auto t = static_cast<float>(std::fmod(world.time(), 3600.0));
        // The product of the sines stays within -1 and 1, so the brightness runs from 1 - flicker
        // to 1: with flicker 0.2, from 0.8 to 1.
        const float bright =
            1.0f - static_cast<float>(b->flicker) *
                       (0.5f + 0.5f * std::sin(13.0f * t) * std::sin(7.1f * t + 1.3f));
        glUniform4f(u_color_, b->tint.r * bright, b->tint.g * bright, b->tint.b * bright, 1.0f);
        glUniform1i(u_glow_, b->glow ? 1 : 0);
        glUniform1f(u_haze_, b->haze);
        // smoothstep is undefined when its two edges are equal, so a mist height of 0 must not
        // reach the shader.
        glUniform1f(u_mist_height_, std::max(static_cast<float>(b->mist_height), 0.01f));
        for (const ModelMeshes::Part& part : uploaded->parts) {
            // Read from the right: the node places the part within its model, then the object
            // places the model in the world.
            const glm::mat4 model = placed * nodes[static_cast<std::size_t>(part.node)];
            glUniformMatrix4fv(u_model_, 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(part.vao.id());
            glDrawElements(GL_TRIANGLES, part.count, GL_UNSIGNED_INT, nullptr);
        }
    }
}

void SkyView::draw_clouds(const World& world, const Sky& sky) {
    const int count = cloud_count(sky);
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    if (count == 0 || !assets) return;
    // The shader tests u_cloud first and its cloud branch reads neither haze nor mist height, so
    // those may keep the last backdrop's values.
    glUniform1i(u_cloud_, 1);
    glUniform1i(u_glow_, 0);
    glUniform4f(u_color_, sky.cloud_color.r, sky.cloud_color.g, sky.cloud_color.b, 1.0f);
    for (int i = 0; i < count; ++i) {
        const Cloud c = cloud(sky, i, world.time());
        // A cloud right at the square's edge has shrunk to nothing and would draw only empty
        // triangles.
        if (c.scale <= 0.0f) continue;
        const ModelMeshes::Uploaded* uploaded =
            models_.get(*assets, cloud_models[static_cast<std::size_t>(c.shape)],
                        const_cast<World&>(world).log());
        if (!uploaded) continue;
        // Scaled and turned about its own origin first, then moved; in another order the position
        // would be scaled or turned as well.
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), c.position) *
                                 glm::rotate(glm::mat4(1.0f), c.turn, {0, 1, 0}) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(c.scale));
        const std::vector<glm::mat4>& nodes = rest_nodes(*uploaded);
        for (const ModelMeshes::Part& part : uploaded->parts) {
            const glm::mat4 model = placed * nodes[static_cast<std::size_t>(part.node)];
            glUniformMatrix4fv(u_model_, 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(part.vao.id());
            glDrawElements(GL_TRIANGLES, part.count, GL_UNSIGNED_INT, nullptr);
        }
    }
    glUniform1i(u_cloud_, 0);
}

void SkyView::draw_dome(const Sky& sky, bool of_scene, const EyeView& v) {
    glUseProgram(dome_program_.id());
    // Takes screen corners back to world points, from which the shader subtracts the eye to get
    // directions.
    const glm::mat4 inverse = glm::inverse(v.view_projection);
    glUniformMatrix4fv(d_inverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(d_eye_, 1, glm::value_ptr(v.eye));
    const glm::vec3 horizon = rgb(v.fog_color);
    // Without a sky of its own, a scene's sky deepens and turns bluer overhead from its fog.
    const glm::vec3 zenith = of_scene ? rgb(sky.zenith) : horizon * glm::vec3(0.72f, 0.84f, 1.04f);
    glUniform3fv(d_horizon_, 1, glm::value_ptr(horizon));
    glUniform3fv(d_zenith_, 1, glm::value_ptr(zenith));
    glUniform4f(d_band_, sky.horizon_glow.r, sky.horizon_glow.g, sky.horizon_glow.b,
                sky.horizon_glow.a);
    const glm::vec3 to_sun = sky.to_sun();
    glUniform3fv(d_to_sun_, 1, glm::value_ptr(to_sun));
    glUniform4f(d_sun_color_, sky.sun_color.r, sky.sun_color.g, sky.sun_color.b, sky.sun_color.a);
    // The size is an angle in degrees from the disc's middle to its rim; the shader compares it
    // with an acos, so it needs radians.
    glUniform1f(d_sun_radius_, glm::radians(static_cast<float>(sky.sun_size)));
    glUniform1f(d_halo_, sky.sun_glow);
    glUniform1i(d_moon_, sky.moon ? 1 : 0);
    // This array holds no attributes, but the core profile refuses to draw without one bound.
    glBindVertexArray(dome_vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Expects a count above 0, which draw checks, and the dome already in place to add light to.
void SkyView::draw_stars(const Sky& sky, const EyeView& v) {
    const int count = sky.stars;
    // The buffer is rebuilt only when the count changes. A star depends on its index alone, so
    // going from 500 to 600 keeps the first 500 as they were.
    if (count != stars_made_) {
        // Spread evenly over the upper half of the sky, each with a brightness of its own.
        std::vector<glm::vec4> stars;
        stars.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::uint32_t>(i);
            // Equal steps of height cut equal areas from a sphere, so a uniform y spreads the
            // stars evenly. With y 0.6 the ring's radius is 0.8, which keeps the direction at unit
            // length.
            const float y = 0.02f + 0.98f * unit_hash(n, 11);
            const float around = unit_hash(n, 12) * 6.2831853f;
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            // The cube makes bright stars rare: a draw of 0.5 gives 0.25 + 0.75 * 0.125 = 0.34, so
            // half of the draws fall below that.
            const float bright = 0.25f + 0.75f * std::pow(unit_hash(n, 13), 3.0f);
            stars.emplace_back(r * std::cos(around), y, r * std::sin(around), bright);
        }
        glBindVertexArray(star_vao_.id());
        glBindBuffer(GL_ARRAY_BUFFER, star_vbo_.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(glm::vec4)),
                     stars.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array remembers this layout and the buffer, so later frames only bind the
        // array.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
        stars_made_ = count;
    }
    glUseProgram(star_program_.id());
    glUniformMatrix4fv(t_view_projection_, 1, GL_FALSE, glm::value_ptr(v.view_projection));
    glUniform3fv(t_eye_, 1, glm::value_ptr(v.eye));
    // A star stays a point or two however large the window.
    glUniform1f(t_pixels_, std::max(1.5f, v.focal_pixels / 420.0f));
    glUniform3fv(t_color_, 1, glm::value_ptr(star_color));
    const glm::vec3 to_sun = sky.to_sun();
    glUniform3fv(t_to_sun_, 1, glm::value_ptr(to_sun));
    glUniform1f(t_sun_radius_, glm::radians(static_cast<float>(sky.sun_size)));
    glEnable(GL_BLEND);
    // Adds the star's light to the sky behind it, so a faint star brightens the dome and never
    // darkens it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(star_vao_.id());
    glDrawArrays(GL_POINTS, 0, count);
    glBindVertexArray(0);
    // Without this, points drawn later by other programs would take their size from the shader
    // instead of glPointSize.
    glDisable(GL_PROGRAM_POINT_SIZE);
}

}  // namespace lf
