/*
 * Plays a model's clips. On each update the object's speed is measured, wanted_clip chooses a clip
 * name and rate from it and the drivers, and the clip clocks move on; sample then turns those
 * clocks into a pose. current_, previous_, fade_ and flinch_ carry the state between the two, so
 * sample changes nothing and may be called any number of times a frame. The codec tries the file
 * while the scene is read, and awake fetches the asset that the clip choices and durations rely
 * on.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/asset_library.h"

namespace lf {

namespace {

// Null when the world's scene source is not an asset library, so callers test the result.
const AssetLibrary* assets_of(const World& world) {
    return dynamic_cast<const AssetLibrary*>(world.scene_source());
}

bool is_locomotion(const std::string& clip) {
    return clip == "run" || clip == "walk";
}

// Recurses to the root, with each parent's matrix on the left, so a point passes through the
// object's own scale, rotation and translation first.
glm::mat4 object_matrix(const GameObject& object) {
    const Transform& t = object.transform();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.local_position) *
                            glm::mat4_cast(t.local_rotation) *
                            glm::scale(glm::mat4(1.0f), t.local_scale);
    return object.parent() ? object_matrix(*object.parent()) * local : local;
}

}  // namespace

// The model is loaded here only to prove that it can be; out is written after that, so a failure
// keeps its old value. An empty name skips the check.
void Codec<ModelName>::load(ModelName& out, const json& in, LoadContext& ctx,
                            const std::string& path) {
    if (!in.is_string()) {
        ctx.error(path, "expected the name of a model, got " + describe_json(in));
        return;
    }
    const std::string name = in.get<std::string>();
    if (!name.empty()) {
        World* world = detail::current_world();
        const AssetLibrary* assets = world ? assets_of(*world) : nullptr;
        if (!assets) {
            ctx.error(path, "no assets folder to read model " + quote(name) + " from");
            return;
        }
        std::string error;
        if (!assets->model(name, ModelParts::skeleton, error)) {
            ctx.error(path, "model: " + error);
            return;
        }
    }
    out.name = name;
    out.origin = ctx.file() + ": " + path;
}

void Model::awake() {
    if (file.name.empty()) return;
    const AssetLibrary* assets = assets_of(world());
    if (!assets) return;
    std::string error;
    asset_ = assets->model(file.name, ModelParts::skeleton, error);
    if (!asset_) error_log("model " + game_object().path() + ": " + error);
}

void Model::look_for_drivers() const {
    const GameObject* parent = game_object().parent();
    std::size_t components = 0;
    for (const GameObject* o = &game_object(); o; o = o->parent())
        components += o->components().size();
    // A driver that was found and has since died forces a new search, even when a component added
    // elsewhere keeps the count equal.
    const bool gone = (driver_.assigned() && !driver_.alive()) ||
                      (legacy_driver_.assigned() && !legacy_driver_.alive());
    if (drivers_looked_ && parent == drivers_parent_ && components == drivers_components_ && !gone)
        return;
    drivers_looked_ = true;
    drivers_parent_ = parent;
    drivers_components_ = components;
    driver_.reset();
    legacy_driver_.reset();
    // One walk serves both searches. Each keeps its first hit, so the two drivers may sit on
    // different objects.
    for (const GameObject* o = &game_object(); o; o = o->parent()) {
        if (!driver_.assigned()) {
            if (auto* a = o->get_component<Animator>()) driver_ = Ref<Animator>(*a);
        }
        if (!legacy_driver_.assigned()) {
            if (auto* a = o->get_component<LegacyAnimation>())
                legacy_driver_ = Ref<LegacyAnimation>(*a);
        }
    }
}

const Animator* Model::driver() const {
    look_for_drivers();
    return driver_.get();
}

const LegacyAnimation* Model::legacy_driver() const {
    look_for_drivers();
    return legacy_driver_.get();
}

std::string Model::wanted_clip(float& rate) const {
    rate = 1.0f;
    std::string wanted = clip;
    if (const Animator* a = driver();
        a && a->controller_data() && !a->current_state_name().empty()) {
        const auto state = a->controller_data()->find_state(a->current_state_name());
        wanted = a->controller_data()->states()[*state].clip;
        rate = a->speed * a->controller_data()->states()[*state].speed;
    } else if (const LegacyAnimation* legacy = legacy_driver();
               legacy && legacy->enabled() && legacy->playing()) {
        wanted = *legacy->playing();
    }
    // Without the asset there is no telling which clips exist, so the name goes back unchanged.
    if (!is_locomotion(wanted) || !asset_) return wanted;
    // The animator says "move"; how the legs move is the body's actual speed.
    const auto has = [&](const char* name) { return asset_->find_clip(name) != nullptr; };
    // A model with no "aim" clip falls through, and at speed 0.1 plays "walk" at the lowest
    // factor, 0.5.
    if (speed_ < stand_below && has("aim")) return "aim";
    if (speed_ < walk_below && has("walk")) {
        // The pace matches the feet to the ground: speed 1.2 over a walk_speed of 1.5 plays at 0.8
        // of the rate. The floor of 0.01 prevents division by zero.
        rate *= std::clamp(speed_ / std::max(walk_speed, 0.01f), 0.5f, 1.6f);
        return "walk";
    }
    if (has("run")) rate *= std::clamp(speed_ / std::max(run_speed, 0.01f), 0.6f, 1.6f);
    return wanted;
}

void Model::update() {
    const float dt = world().delta_time();
    const glm::vec3 at = game_object().transform().position();
    // A frame of no length has no speed, and dividing by it would spoil speed_ for good.
    if (dt > 0.0f) {
        if (last_position_) {
            glm::vec3 moved = at - *last_position_;
            // Falling or riding a lift does not count as walking.
            moved.y = 0.0f;
            // Smoothed over a few frames, so a stop-and-go agent does not flicker between clips.
            const float measured = glm::length(moved) / dt;
            // A frame of 0.025 s closes 0.2 of the gap to the measured speed; from 0.125 s on the
            // whole gap is closed.
            speed_ += (measured - speed_) * std::min(1.0f, dt * 8.0f);
        }
        last_position_ = at;
    }
    float rate = 1.0f;
    const std::string wanted = wanted_clip(rate);
    if (wanted != current_.clip) {
        // The first clip has nothing to fade from. A change during a fade drops the older clip, as
        // only one is kept.
        if (!current_.clip.empty()) previous_ = current_;
        current_ = Playing{wanted, 0.0, rate};
        fade_ = 0.0;
    }
    // The rate is renewed even when the clip stays, because it follows the ground speed.
    current_.rate = rate;
    current_.time += dt * rate;
    if (previous_) {
        previous_->time += dt * previous_->rate;
        fade_ += dt;
        if (fade_ >= cross_fade) previous_.reset();
    }
    if (flinch_) {
        *flinch_ += dt;
        const ModelClip* hit = asset_ ? asset_->find_clip("hit") : nullptr;
        if (!hit || *flinch_ >= hit->duration) flinch_.reset();
    }
}

glm::mat4 Model::placement() const {
    glm::mat4 placed = object_matrix(game_object());
    if (turn_with.alive()) {
        const glm::vec3 facing = turn_with->transform().rotation() * glm::vec3(0, 0, 1);
        // A facing that is nearly straight up or down has no usable heading, so the plain object
        // matrix stands.
        if (glm::length(glm::vec2(facing.x, facing.z)) > 1e-3f) {
            // Facing +x gives atan2(1, 0), a quarter turn, which carries the model's +z onto +x.
            const float yaw = std::atan2(facing.x, facing.z);
            placed = glm::translate(glm::mat4(1.0f), transform().position()) *
                     glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
                     glm::scale(glm::mat4(1.0f), transform().local_scale);
        }
    }
    return placed;
}

float Model::blend() const {
    if (!previous_ || cross_fade <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>(fade_ / cross_fade), 0.0f, 1.0f);
}

void Model::flinch() {
    // A dying body keeps its fall undisturbed; otherwise a new hit restarts a running flinch.
    if (current_.clip == "die") return;
    flinch_ = 0.0;
}

double Model::clip_time(const Playing& p) const {
    const ModelClip* c = asset_ ? asset_->find_clip(p.clip) : nullptr;
    if (!c || c->duration <= 0.0f) return 0.0;
    // At time 1.3 in a clip of 0.5 s, a held clip stays at 0.5 and a looping one is at 0.3.
    if (std::find(hold_clips.begin(), hold_clips.end(), p.clip) != hold_clips.end())
        return std::min<double>(p.time, c->duration);
    return std::fmod(std::max(p.time, 0.0), static_cast<double>(c->duration));
}

void Model::sample(const ModelAsset& model, Pose& pose) const {
    pose = rest_pose(model);
    if (previous_) {
        if (const ModelClip* c = model.find_clip(previous_->clip))
            sample_clip(*c, static_cast<float>(clip_time(*previous_)), pose);
    }
    if (const ModelClip* c = model.find_clip(current_.clip)) {
        if (previous_) {
            // The new clip gets a pose of its own, since pose still holds the outgoing one that it
            // is blended with.
            Pose next = rest_pose(model);
            sample_clip(*c, static_cast<float>(clip_time(current_)), next);
            blend_poses(pose, next, blend());
        } else {
            sample_clip(*c, static_cast<float>(clip_time(current_)), pose);
        }
    }
    if (flinch_) {
        if (const ModelClip* hit = model.find_clip("hit"); hit && hit->duration > 0.0f) {
            // In and out of the flinch within its own length.
            const float f = static_cast<float>(*flinch_) / hit->duration;
            Pose struck = pose;
            sample_clip(*hit, static_cast<float>(*flinch_), struck);
            // The half sine weighs the hit 0 at both ends and 1 in the middle, so the flinch
            // neither starts nor ends with a jump.
            blend_poses(pose, struck, std::sin(std::clamp(f, 0.0f, 1.0f) * 3.14159265f));
        }
    }
}

}  // namespace lf
