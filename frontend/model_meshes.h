// ModelMeshes: each model file's meshes, materials and pictures uploaded to GL once, read whole
// through the asset library the first time the window draws the model. A node's flat-coloured
// primitives become one part with the colours in its vertices: one draw call per node.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/model_asset.h"
#include "frontend/gl_objects.h"

namespace lf {

class AssetLibrary;
class Log;

class ModelMeshes {
  public:
    struct Part {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei count = 0;
        int node = 0;        // the node that places it
        int skin = -1;       // the skin that bends it, if any
        GLuint texture = 0;  // colours are the vertices' own
    };
    struct Uploaded {
        std::shared_ptr<const ModelAsset> asset;
        std::vector<Part> parts;
        std::vector<gl::Texture> textures;
    };

    // Null when the model does not load; the reason goes to the log once.
    const Uploaded* get(const AssetLibrary& assets, const std::string& name, Log& log);

  private:
    std::map<std::string, std::unique_ptr<Uploaded>, std::less<>> models_;
};

}  // namespace lf
