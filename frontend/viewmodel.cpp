#include "frontend/viewmodel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "kits/shooter/weapons.h"

namespace lf {

namespace {

// 0 to 1 through a motion that began at `start` and lasts `seconds`; nullopt outside it.
std::optional<float> through(double now, double start, float seconds) {
    if (seconds <= 0.0f || now < start || now >= start + seconds) return std::nullopt;
    return static_cast<float>((now - start) / seconds);
}

}  // namespace

Viewmodel make_viewmodel(const ViewmodelInput& in) {
    Viewmodel out;
    if (in.model.empty() || !in.asset) return out;
    const ModelAsset& asset = *in.asset;
    out.model = in.model;
    const PlayerFeedback none;
    const PlayerFeedback& fb = in.feedback ? *in.feedback : none;
    const auto t = static_cast<float>(in.now);

    // Which clip, and how far in: a draw and a reload are stretched over the weapon's own
    // times, so the magazine goes home as the rounds do.
    const auto clip_at = [&](std::string_view name, float seconds) {
        if (const ModelClip* clip = asset.find_clip(name)) {
            out.clip = name;
            out.clip_time = std::clamp(seconds, 0.0f, clip->duration);
            return true;
        }
        return false;
    };
    const ModelClip* fire = asset.find_clip("fire");
    const double since_shot = in.now - fb.last_shot;
    bool chosen = false;
    if (const auto draw = through(in.now, fb.switch_started, fb.switch_seconds)) {
        const ModelClip* c = asset.find_clip("draw");
        chosen = c && clip_at("draw", *draw * c->duration);
    }
    if (!chosen) {
        if (const auto reload = through(in.now, fb.reload_started, fb.reload_seconds)) {
            const ModelClip* c = asset.find_clip("reload");
            chosen = c && clip_at("reload", *reload * c->duration);
        }
    }
    if (!chosen && fire && since_shot >= 0.0 && since_shot < fire->duration)
        chosen = clip_at("fire", static_cast<float>(since_shot));
    if (!chosen) {
        if (const ModelClip* idle = asset.find_clip("idle"); idle && idle->duration > 0.0f)
            clip_at("idle", std::fmod(t, idle->duration));
    }
    out.pose = rest_pose(asset);
    if (const ModelClip* clip = asset.find_clip(out.clip))
        sample_clip(*clip, out.clip_time, out.pose);

    // Sway: a bob in step with the walk (a dip a footfall, a sideways swing a stride), a slow
    // drift when standing, and a lag behind the view's turn that settles as the turn stops.
    const float walk = std::clamp(in.walk, 0.0f, 1.0f);
    const float stride = t * 8.0f;
    const glm::vec2 lag = glm::clamp(in.turn * -0.00012f, glm::vec2(-0.02f), glm::vec2(0.02f));
    glm::vec3 sway{
        std::sin(stride) * 0.012f * walk + std::sin(t * 1.3f) * 0.0015f + lag.x,
        -std::abs(std::cos(stride)) * 0.014f * walk + std::sin(t * 2.1f) * 0.0015f + lag.y, 0.0f};
    const float lowered = std::clamp(in.lowered, 0.0f, 1.0f);
    sway.y -= 0.35f * lowered * lowered;
    out.placed =
        glm::translate(glm::mat4(1.0f), sway) *
        glm::rotate(glm::mat4(1.0f), std::sin(stride) * 0.02f * walk - lag.x * 1.5f, {0, 0, 1}) *
        glm::rotate(glm::mat4(1.0f), 0.6f * lowered, {1, 0, 0});

    if (const auto muzzle = asset.find_node(shooter::Weapon::muzzle_node)) {
        const std::vector<glm::mat4> globals = global_matrices(asset, out.pose);
        const glm::mat4 at = out.placed * globals[static_cast<std::size_t>(*muzzle)];
        out.muzzle = glm::vec3(at[3]);
    }
    return out;
}

}  // namespace lf
