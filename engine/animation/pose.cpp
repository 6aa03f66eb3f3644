/*
 * Turns animation data into the matrices that skin a model. A pose can start from rest_pose,
 * sample_clip overwrites the parts its channels drive, and blend_poses mixes in a second pose;
 * global_matrices then chains nodes to their parents and joint_matrices derives one matrix per
 * joint. Poses and global matrices are indexed by node, joint matrices by the skin's joint order.
 */
#include "engine/animation/pose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace lf {

namespace {

// Channel values store w last, while the glm::quat constructor takes it first.
glm::quat as_quat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

}  // namespace

Pose rest_pose(const ModelAsset& model) {
    Pose pose(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        pose[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
    }
    return pose;
}

void sample_clip(const ModelClip& clip, float time, Pose& pose) {
    for (const ModelChannel& ch : clip.channels) {
        if (ch.node < 0 || static_cast<std::size_t>(ch.node) >= pose.size()) continue;
        const auto& t = ch.times;
        // Finds the first key after `time`. With keys at 0, 0.5 and 1, a time of 0.75 gives b = 2,
        // a = 1 and f = 0.5. Before the first key or after the last, a equals b and that key's
        // value holds.
        const auto next = std::upper_bound(t.begin(), t.end(), time);
        std::size_t b = static_cast<std::size_t>(next - t.begin());
        std::size_t a = b == 0 ? 0 : b - 1;
        if (b >= t.size()) b = t.size() - 1;
        float f = 0.0f;
        if (!ch.step && b != a && t[b] > t[a])
            f = std::clamp((time - t[a]) / (t[b] - t[a]), 0.0f, 1.0f);
        NodePose& node = pose[static_cast<std::size_t>(ch.node)];
        switch (ch.path) {
            case ChannelPath::translation:
                node.translation = glm::mix(glm::vec3(ch.values[a]), glm::vec3(ch.values[b]), f);
                break;
            case ChannelPath::scale:
                node.scale = glm::mix(glm::vec3(ch.values[a]), glm::vec3(ch.values[b]), f);
                break;
            case ChannelPath::rotation:
                node.rotation =
                    glm::normalize(glm::slerp(as_quat(ch.values[a]), as_quat(ch.values[b]), f));
                break;
        }
    }
}

void blend_poses(Pose& into, const Pose& other, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (std::size_t i = 0; i < into.size() && i < other.size(); ++i) {
        into[i].translation = glm::mix(into[i].translation, other[i].translation, w);
        into[i].scale = glm::mix(into[i].scale, other[i].scale, w);
        into[i].rotation = glm::normalize(glm::slerp(into[i].rotation, other[i].rotation, w));
    }
}

std::vector<glm::mat4> global_matrices(const ModelAsset& model, const Pose& pose) {
    std::vector<glm::mat4> out(model.nodes.size(), glm::mat4(1.0f));
    for (std::size_t i = 0; i < model.nodes.size() && i < pose.size(); ++i) {
        const NodePose& p = pose[i];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.translation) *
                                glm::mat4_cast(p.rotation) * glm::scale(glm::mat4(1.0f), p.scale);
        const int parent = model.nodes[i].parent;
        // Reads the parent's finished matrix, so parents must come before their children in the
        // node list.
        out[i] = parent < 0 ? local : out[static_cast<std::size_t>(parent)] * local;
    }
    return out;
}

std::vector<glm::mat4> joint_matrices(const ModelSkin& skin,
                                      const std::vector<glm::mat4>& globals) {
    std::vector<glm::mat4> out(skin.joints.size(), glm::mat4(1.0f));
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        const auto node = static_cast<std::size_t>(skin.joints[j]);
        // A negative joint becomes a huge index in the cast, fails this test and keeps the
        // identity matrix.
        if (node < globals.size()) out[j] = globals[node] * skin.inverse_bind[j];
    }
    return out;
}

}  // namespace lf
