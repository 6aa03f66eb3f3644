/*
 * Places boxes on the bones of a skinned model and finds the one a ray enters first. Bone names
 * are resolved to joints of the model's first skin, each joint's matrix carries its boxes into the
 * world, and the ray is tested in each box's own axes. HitVolumes keeps the joints for as long as
 * the asset stays the same and the posed boxes for the current frame, so several rays in one frame
 * share one posing. Without a loaded, skinned model, its ray and bone queries find nothing.
 */
#include "kits/shooter/hit_volumes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/model.h"

namespace lf::shooter {

// Centres are measured from the model's origin, not from the bone, and sizes are full extents: the
// first head box spans 1.60 to 1.84 in height. The second box on "head" is the neck; it comes
// later, so centre_of("head") gives the upper one.
std::vector<HitBox> humanoid_boxes() {
    // Model space: +Y up, +Z the way the body faces, +X its left; the drawn parts' sizes.
    std::vector<HitBox> out = {
        {"head", {0.0f, 1.72f, 0.015f}, {0.2f, 0.24f, 0.25f}},
        {"head", {0.0f, 1.56f, 0.0f}, {0.12f, 0.1f, 0.12f}},
        {"chest", {0.0f, 1.4f, 0.0f}, {0.44f, 0.26f, 0.26f}},
        {"spine", {0.0f, 1.17f, 0.0f}, {0.34f, 0.28f, 0.22f}},
        {"hips", {0.0f, 0.95f, 0.0f}, {0.34f, 0.16f, 0.2f}},
    };
    // The suffix completes the node name that box_joints() searches for, such as "upper_arm.L", so
    // it must match the model's spelling.
    for (const auto& [side, x] : {std::pair{".L", 0.22f}, std::pair{".R", -0.22f}}) {
        const std::string s = side;
        out.push_back({"upper_arm" + s, {x, 1.34f, 0.0f}, {0.13f, 0.3f, 0.13f}});
        out.push_back({"forearm" + s, {x, 1.08f, 0.0f}, {0.11f, 0.25f, 0.11f}});
        out.push_back({"hand" + s, {x, 0.9f, 0.0f}, {0.07f, 0.1f, 0.09f}});
    }
    for (const auto& [side, x] : {std::pair{".L", 0.1f}, std::pair{".R", -0.1f}}) {
        const std::string s = side;
        out.push_back({"thigh" + s, {x, 0.7f, 0.0f}, {0.17f, 0.44f, 0.17f}});
        out.push_back({"shin" + s, {x, 0.29f, 0.0f}, {0.13f, 0.38f, 0.13f}});
        // Half of the 0.09 height is 0.045, so the sole lies at height 0; the 0.05 forward shift
        // puts more of the foot before the shin than behind it.
        out.push_back({"foot" + s, {x, 0.045f, 0.05f}, {0.11f, 0.09f, 0.25f}});
    }
    return out;
}

// Gives one entry per box, in the same order. A box stays at -1 when its bone is no node, no joint
// of the first skin, or has no inverse bind matrix, and pose_boxes() then leaves it out.
std::vector<int> box_joints(const ModelAsset& model, const std::vector<HitBox>& boxes) {
    std::vector<int> out(boxes.size(), -1);
    if (model.skins.empty()) return out;
    const ModelSkin& skin = model.skins.front();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto node = model.find_node(boxes[i].bone);
        if (!node) continue;
        // The skin lists node indices; what is kept is the position in that list, because the same
        // position selects the inverse bind matrix.
        const auto joint = std::find(skin.joints.begin(), skin.joints.end(), *node);
        const auto j = joint - skin.joints.begin();
        if (joint != skin.joints.end() && static_cast<std::size_t>(j) < skin.inverse_bind.size())
            out[i] = static_cast<int>(j);
    }
    return out;
}

// Refills `out`, which ends up empty for a model without a skin. `joints` must come from
// box_joints() for this model and these boxes, since entries are paired by index.
void pose_boxes(const ModelAsset& model, const Pose& pose, const glm::mat4& placed,
                const std::vector<HitBox>& boxes, const std::vector<int>& joints,
                std::vector<PosedBox>& out) {
    out.clear();
    if (model.skins.empty()) return;
    const ModelSkin& skin = model.skins.front();
    const std::vector<glm::mat4> globals = global_matrices(model, pose);
    for (std::size_t i = 0; i < boxes.size() && i < joints.size(); ++i) {
        if (joints[i] < 0) continue;
        const auto j = static_cast<std::size_t>(joints[i]);
        const auto node = static_cast<std::size_t>(skin.joints[j]);
        if (node >= globals.size()) continue;
        // Read from right to left: from the rest position into the joint's space, out to where the
        // pose has that joint, then into the world. In the bind pose the first two steps cancel
        // and the box stays where it was defined.
        const glm::mat4 m = placed * globals[node] * skin.inverse_bind[j];
        PosedBox posed;
        posed.center = glm::vec3(m * glm::vec4(boxes[i].center, 1.0f));
        for (int a = 0; a < 3; ++a) {
            const glm::vec3 axis(m[a]);
            // A column's length is the scale along that axis: a size of 0.2 under a scale of 2
            // gives a half extent of 0.1 * 2 = 0.2. The threshold avoids dividing by zero when an
            // axis is scaled away.
            const float stretch = glm::length(axis);
            posed.axes[a] = stretch > 1e-6f ? axis / stretch : glm::vec3(0.0f);
            posed.half[a] = std::max(boxes[i].size[a] * 0.5f, 1e-4f) * stretch;
        }
        // Boxes without a joint are skipped, so a position in `out` may differ from the position
        // in `boxes`.
        posed.box = i;
        out.push_back(posed);
    }
}

std::vector<PosedBox> pose_boxes(const ModelAsset& model, const Pose& pose, const glm::mat4& placed,
                                 const std::vector<HitBox>& boxes) {
    std::vector<PosedBox> out;
    pose_boxes(model, pose, placed, boxes, box_joints(model, boxes), out);
    return out;
}

// On each axis the ray is between the box's two faces for an interval of distances, and it meets
// the box only where all three intervals overlap. Straight at a box 5 away with half extent 0.5,
// the interval is 4.5 to 5.5 and the hit is at 4.5. Distances come out in world units only because
// `direction` has unit length.
std::optional<VolumeHit> raycast_boxes(const std::vector<PosedBox>& posed, const glm::vec3& origin,
                                       const glm::vec3& direction, float max_distance) {
    std::optional<VolumeHit> best;
    float limit = max_distance;
    for (const PosedBox& b : posed) {
        // Slabs along the box's own axes, in world units.
        const glm::vec3 to = b.center - origin;
        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        int axis = -1;
        float facing = 0.0f;
        bool missed = false;
        for (int a = 0; a < 3 && !missed; ++a) {
            const float e = glm::dot(b.axes[a], to);
            const float f = glm::dot(b.axes[a], direction);
            // A ray parallel to these faces never crosses them: it runs between them all the way
            // or misses the box. Going on here also avoids a division by zero.
            if (std::abs(f) < 1e-9f) {
                missed = std::abs(e) > b.half[a];
                continue;
            }
            float t0 = (e - b.half[a]) / f;
            float t1 = (e + b.half[a]) / f;
            if (t0 > t1) std::swap(t0, t1);
            // The slab entered last is the face the ray comes in through, so its axis gives the
            // normal.
            if (t0 > enter) {
                enter = t0;
                axis = a;
                facing = f;
            }
            leave = std::min(leave, t1);
            missed = enter > leave;
        }
        // A negative entry means the box is behind the origin or around it.
        if (missed || axis < 0 || enter < 0.0f || enter > limit) continue;
        // The normal points against the ray: moving along +axis, it enters by the face on the
        // negative side.
        const glm::vec3 normal = facing > 0.0f ? -b.axes[axis] : b.axes[axis];
        best = VolumeHit{enter, origin + direction * enter, normal, b.box};
        // Lowering the limit lets a later box win only if it is no further away.
        limit = enter;
    }
    return best;
}

// Looks the component up again whenever the kept Ref is empty, so a model added later is still
// found.
const Model* HitVolumes::model() const {
    if (const Model* m = model_.get()) return m;
    const Model* m = game_object().get_component<Model>();
    if (m) model_ = Ref<const Model>(*m);
    return m;
}

bool HitVolumes::decides() const {
    const Model* m = model();
    return is_active_and_enabled() && m && m->asset() && !m->asset()->skins.empty();
}

bool HitVolumes::is_zone(const GameObject& object) const {
    return zone.get() == &object && decides();
}

// With a zone assigned, the zone's layer, active state and colliders count, not this object's. If
// that zone no longer exists the answer is false; it does not fall back to this object.
bool HitVolumes::takes_hits(LayerMask layers) const {
    if (!decides()) return false;
    const GameObject* target = zone.assigned() ? zone.get() : &game_object();
    if (!target || !target->active_in_hierarchy() || !layers.contains(target->layer()))
        return false;
    if (!zone.assigned()) return true;
    for (const Collider* c : target->get_components<Collider>()) {
        if (c->is_active_and_enabled() && !c->is_trigger) return true;
    }
    return false;
}

GameObject& HitVolumes::struck() {
    GameObject* z = zone.get();
    return z ? *z : game_object();
}

// The list is emptied before the model is checked, so a lost model yields no boxes rather than
// those of an earlier frame. The returned reference is to a shared list that the next posing
// overwrites.
const std::vector<PosedBox>& HitVolumes::posed() {
    const World& w = world();
    if (posed_frame_ == w.frame_count() && posed_time_ == w.time()) return posed_;
    posed_frame_ = w.frame_count();
    posed_time_ = w.time();
    posed_.clear();
    if (const Model* m = model(); m && m->asset()) {
        if (joints_of_ != m->asset()) {
            joints_ = box_joints(*m->asset(), boxes);
            joints_of_ = m->asset();
        }
        m->sample(*m->asset(), pose_);
        pose_boxes(*m->asset(), pose_, m->placement(), boxes, joints_, posed_);
    }
    return posed_;
}

std::optional<VolumeHit> HitVolumes::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float max_distance) {
    if (!decides()) return std::nullopt;
    // Rays that pass the whole body by are not worth posing it for.
    const glm::vec3 to = transform().position() - origin;
    // Takes the point of the ray's path nearest to the object's position. For a body 10 ahead and
    // 3 aside the gap is 3, over the default reach of 2.5, so nothing is posed. `max_distance`
    // must not be negative, as std::clamp needs ordered bounds.
    const float along = std::clamp(glm::dot(to, direction), 0.0f, max_distance);
    if (glm::length(to - direction * along) > reach) return std::nullopt;
    return raycast_boxes(posed(), origin, direction, max_distance);
}

std::optional<glm::vec3> HitVolumes::centre_of(std::string_view bone) {
    if (!decides()) return std::nullopt;
    for (const PosedBox& b : posed()) {
        if (boxes[b.box].bone == bone) return b.center;
    }
    return std::nullopt;
}

}  // namespace lf::shooter
