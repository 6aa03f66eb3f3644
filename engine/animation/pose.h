// Pose: a model's nodes as translation, rotation and scale; clips sampled into it, two poses
// cross-faded, and the matrices the window skins with.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/model_asset.h"

namespace lf {

struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

using Pose = std::vector<NodePose>;

// Every node as the file places it.
Pose rest_pose(const ModelAsset& model);
// Sets the nodes `clip` animates to their values at `time` (seconds, clamped to the clip's
// keys); the other nodes keep theirs.
void sample_clip(const ModelClip& clip, float time, Pose& pose);
// `into` moves towards `other` by `weight` (0: unchanged, 1: other).
void blend_poses(Pose& into, const Pose& other, float weight);
// Each node's matrix in the model's space.
std::vector<glm::mat4> global_matrices(const ModelAsset& model, const Pose& pose);
// The skin's joint matrices: model space from the bind pose to the posed one.
std::vector<glm::mat4> joint_matrices(const ModelSkin& skin, const std::vector<glm::mat4>& globals);

}  // namespace lf
