// Model: a .glb model placed on an object, and the clips it plays. With an animator on its
// object (or the nearest one above it) the model plays the clip the animator's current state
// names, cross-fading from the one before; run and walk follow how fast the object moves.
// Without one it plays what a legacy animation there plays (a target dummy's fall), else loops
// `clip`. The window draws it; headless runs keep its skeleton and clips.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/animation/pose.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/model_asset.h"
#include "engine/scene/codec.h"

namespace lf {

class Animator;
class LegacyAnimation;

// A model file by asset name: "soldier" is assets/models/soldier.glb.
struct ModelName {
    std::string name;
    // Where the name was read ("FILE: JSON-PATH"), for checks made once the scene is built.
    std::string origin;
    bool operator==(const ModelName& other) const { return name == other.name; }
};

template <>
struct Codec<ModelName> {
    // A text naming a model that loads cleanly; "" for none.
    static void load(ModelName& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const ModelName& v) { return v.name; }
    static std::string inspect(const ModelName& v) { return quote(v.name); }
};

class Model : public Behaviour {
  public:
    // One clip as it plays: its name, how far in, how fast.
    struct Playing {
        std::string clip;
        double time = 0.0;
        float rate = 1.0f;
    };

    ModelName file;
    Color tint;                                  // multiplies every material's colour
    std::string clip;                            // looped when no animator drives the model
    float cross_fade = 0.2f;                     // seconds from one clip to the next
    float walk_speed = 1.5f;                     // ground speed of the walk clip at its own pace
    float run_speed = 3.5f;                      // ground speed of the run clip at its own pace
    float walk_below = 2.2f;                     // a run slower than this is played as a walk
    float stand_below = 0.25f;                   // slower than this a runner stands and aims
    std::vector<std::string> hold_clips{"die"};  // clips that stop on their last frame
    // Drawn the size of the box collider on the same object (a prop made 1 x 1 x 1 standing on
    // its middle), so one crate model serves every crate.
    bool fit_collider = false;
    // Drawn turned about the vertical to face where this object faces (a soldier's aim), so
    // that a body shoots where its gun points; none: the model's own object's facing.
    Ref<GameObject> turn_with;

    // The model's skeleton and clips; null until awake, or when the file does not load.
    const ModelAsset* asset() const { return asset_.get(); }
    const Playing& playing() const { return current_; }
    // The clip faded out, while the fade lasts.
    const std::optional<Playing>& fading() const { return previous_; }
    // How far the fade to the playing clip has gone, 0 to 1 (1: no fade).
    float blend() const;
    // How fast the object moved over the last frames, in units per second.
    float ground_speed() const { return speed_; }

    // The pose of `model` (this model's skeleton, or the same file read whole) now.
    void sample(const ModelAsset& model, Pose& pose) const;
    // Where the model stands in the world: its object's matrix, turned with `turn_with`.
    glm::mat4 placement() const;

    // Plays "hit" over the current clip once (a flinch).
    void flinch();
    std::optional<double> flinch_time() const { return flinch_; }

    void awake() override;
    void update() override;

    template <class V>
    static void fields(V& v) {
        v("file", &Model::file);
        v("tint", &Model::tint);
        v("clip", &Model::clip);
        v("cross_fade", &Model::cross_fade);
        v("walk_speed", &Model::walk_speed);
        v("run_speed", &Model::run_speed);
        v("walk_below", &Model::walk_below);
        v("stand_below", &Model::stand_below);
        v("hold_clips", &Model::hold_clips);
        v("fit_collider", &Model::fit_collider);
        v("turn_with", &Model::turn_with);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Flinch", &Model::flinch);
    }

  private:
    // The nearest animator and the nearest legacy animation on this object or above. Looked for
    // again only when one goes, the object moves to another parent or the components up the
    // chain change in number (a cast per component up the chain each frame was a twentieth of
    // a mission's frame).
    void look_for_drivers() const;
    const Animator* driver() const;
    const LegacyAnimation* legacy_driver() const;
    std::string wanted_clip(float& rate) const;
    double clip_time(const Playing& p) const;

    std::shared_ptr<const ModelAsset> asset_;
    Playing current_;
    std::optional<Playing> previous_;
    double fade_ = 0.0;
    std::optional<double> flinch_;
    std::optional<glm::vec3> last_position_;
    float speed_ = 0.0f;
    mutable Ref<Animator> driver_;
    mutable Ref<LegacyAnimation> legacy_driver_;
    mutable bool drivers_looked_ = false;
    mutable const GameObject* drivers_parent_ = nullptr;
    mutable std::size_t drivers_components_ = 0;
};

}  // namespace lf
