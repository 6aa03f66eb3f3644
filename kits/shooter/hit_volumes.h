// HitVolumes: the boxes a shot is decided against on an animated body (a soldier, a hostage, a
// guard, a target dummy). Each box rides one bone of the Model on the same object and is posed
// as the model is drawn, so a shot past a shoulder of a soldier turned sideways, or over a body
// lying down, goes on to whatever is behind.
// The body's hit zone (`zone`: the object whose collider the damage handler sits on) stays what
// movement, line-of-sight tests and blasts see; a shot that crosses the zone's collider is
// decided by the boxes instead (so the boxes count inside the zone only), and a shot that meets a
// box lands on the zone. Without a zone
// the boxes stop shots on their own object (a hostage has no collider, yet a bullet does not
// pass through her). A zone whose collider is off (the dead) takes no shots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/pose.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/model_asset.h"

namespace lf {
class Model;
}

namespace lf::shooter {

// One box in the model's space at rest (the skin's bind pose), carried by `bone`.
struct HitBox {
    std::string bone;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.1f};

    template <class V>
    static void fields(V& v) {
        v("bone", &HitBox::bone);
        v("center", &HitBox::center);
        v("size", &HitBox::size);
    }
};

// The boxes of the game's humanoids (scripts/art/humanoids.py): head and neck, chest, belly,
// hips, upper and lower arms, hands, thighs, shins and feet.
std::vector<HitBox> humanoid_boxes();

// A box as posed in the world: its centre, its unit axes and its half extents along them.
struct PosedBox {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.05f};
    std::size_t box = 0;  // index into the boxes it was posed from
};

struct VolumeHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::size_t box = 0;
};

// The boxes whose bone is a joint of the model's first skin, posed by `pose` and placed by
// `placed` (the model's world matrix).
std::vector<PosedBox> pose_boxes(const ModelAsset& model, const Pose& pose, const glm::mat4& placed,
                                 const std::vector<HitBox>& boxes);
// The nearest box the ray (unit `direction`) enters within max_distance; a box the ray starts
// inside is not hit, so a gun held in a hand does not shoot its own holder.
std::optional<VolumeHit> raycast_boxes(const std::vector<PosedBox>& posed, const glm::vec3& origin,
                                       const glm::vec3& direction, float max_distance);

class HitVolumes : public Behaviour {
  public:
    std::vector<HitBox> boxes = humanoid_boxes();
    Ref<GameObject> zone;
    // No box of any pose reaches further than this from the model's origin: rays passing
    // further off are not posed for.
    float reach = 2.5f;
    // A body (a hit sounds and shows as flesh) or a board.
    bool flesh = true;

    // True when the boxes decide shots: the model on this object has loaded with a skin.
    bool decides() const;
    // True when `object`'s collider hits are decided by these boxes.
    bool is_zone(const GameObject& object) const;
    // Whether a shot on `layers` may strike the body now (its zone's collider is on).
    bool takes_hits(LayerMask layers) const;
    // The object a box hit lands on: the zone, or this object without one.
    GameObject& struck();

    std::optional<VolumeHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                     float max_distance);
    // Where the first box on `bone` is now; nullopt without one.
    std::optional<glm::vec3> centre_of(std::string_view bone);
    const HitBox& box(std::size_t index) const { return boxes[index]; }

    template <class V>
    static void fields(V& v) {
        v("boxes", &HitVolumes::boxes);
        v("zone", &HitVolumes::zone);
        v("reach", &HitVolumes::reach);
        v("flesh", &HitVolumes::flesh);
    }

  private:
    const Model* model() const;
    // The boxes as posed in this frame (posed once per frame, on first use).
    const std::vector<PosedBox>& posed();

    mutable Ref<const Model> model_;
    const ModelAsset* joints_of_ = nullptr;  // the asset `joints_` was resolved for
    std::vector<int> joints_;
    std::vector<PosedBox> posed_;
    std::uint64_t posed_frame_ = ~std::uint64_t{0};
    double posed_time_ = -1.0;
    Pose pose_;
};

}  // namespace lf::shooter
