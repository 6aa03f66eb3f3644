// ModelAsset: one glTF 2.0 binary (.glb) as the game uses it: the node hierarchy, skins and
// animation clips always; meshes, materials and their pictures only when asked for (the window),
// so headless runs keep what the animator and the hit volumes need and upload nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"

namespace lf {

struct ModelNode {
    std::string name;
    int parent = -1;  // nodes come parents first
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices
    std::vector<glm::mat4> inverse_bind;
};

struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::u16vec4 joints{0};
    glm::vec4 weights{0.0f};
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    int material = -1;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// A picture inside the file, decoded to RGBA.
struct ModelImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

struct ModelMaterial {
    std::string name;
    Color base_color;
    int image = -1;  // base colour texture
};

enum class ChannelPath { translation, rotation, scale };

struct ModelChannel {
    int node = 0;
    ChannelPath path = ChannelPath::translation;
    bool step = false;  // otherwise linear
    std::vector<float> times;
    std::vector<glm::vec4> values;  // xyz, or a quaternion as (x, y, z, w)
};

struct ModelClip {
    std::string name;
    float duration = 0.0f;
    std::vector<ModelChannel> channels;
};

enum class ModelParts { skeleton, everything };

class ModelAsset {
  public:
    // A skin drives at most this many joints: the window skins with a uniform array this long.
    static constexpr std::size_t max_joints = 64;

    // Reads a .glb; nullopt with `error` as "FILE: JSON-PATH: what was wrong". `shown` is the
    // file as errors name it.
    static std::shared_ptr<const ModelAsset> load(const std::filesystem::path& path,
                                                  const std::string& shown, ModelParts parts,
                                                  std::string& error);

    std::vector<ModelNode> nodes;
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    glm::vec3 bounds_min{0.0f};
    glm::vec3 bounds_max{0.0f};
    ModelParts parts = ModelParts::skeleton;

    const ModelClip* find_clip(std::string_view name) const;
    std::optional<int> find_node(std::string_view name) const;
    std::size_t triangle_count() const;
};

}  // namespace lf
