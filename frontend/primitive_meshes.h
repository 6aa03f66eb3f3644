// Primitive meshes as triangle lists in the engine's units: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 high and 1 across, a 10 x 10 plane facing up and a 1 x 1 quad
// facing -z (towards a camera that looks along +z).
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/renderer.h"

namespace lf {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Empty for Primitive::none.
std::vector<MeshVertex> primitive_mesh(Primitive primitive);

}  // namespace lf
