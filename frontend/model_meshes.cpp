/*
 * Turns a loaded model into GL buffers and textures, once per name, and hands out the cached
 * result on later calls. Pictures are uploaded first, because primitives are then sorted by
 * whether their material has a usable one. Each textured primitive gets a part of its own, while
 * the rest of a node's primitives are merged into one part coloured per vertex. A GL context must
 * be current when a name is asked for the first time.
 */
#include "frontend/model_meshes.h"

#include <cstddef>

#include "engine/core/log.h"
#include "engine/scene/asset_library.h"

namespace lf {

namespace {

// What the GPU gets of a vertex: the file's, with its material's colour, so that every
// untextured primitive of a node draws in one call.
struct GpuVertex {
    // Must stay first: upload() passes offsets within ModelVertex as offsets within GpuVertex,
    // which holds only while `v` sits at offset 0.
    ModelVertex v;
    glm::vec4 color{1.0f};
};

ModelMeshes::Part upload(const std::vector<GpuVertex>& vertices,
                         const std::vector<std::uint32_t>& indices) {
    ModelMeshes::Part part;
    part.vao = gl::make_vertex_array();
    part.vertices = gl::make_buffer();
    part.indices = gl::make_buffer();
    part.count = static_cast<GLsizei>(indices.size());
    glBindVertexArray(part.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, part.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, uv)));
    glEnableVertexAttribArray(3);
    // The integer form keeps joint numbers whole for the shader; glVertexAttribPointer would hand
    // them over as floats.
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(ModelVertex, joints)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, weights)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, color)));
    glBindVertexArray(0);
    return part;
}

}  // namespace

const ModelMeshes::Uploaded* ModelMeshes::get(const AssetLibrary& assets, const std::string& name,
                                              Log& log) {
    auto it = models_.find(name);
    // A stored null also ends here, so a model that failed is neither loaded nor logged again.
    if (it != models_.end()) return it->second.get();
    std::string error;
    auto asset = assets.model(name, ModelParts::everything, error);
    std::unique_ptr<Uploaded> made;
    if (!asset) {
        log.error(error);
    } else {
        made = std::make_unique<Uploaded>();
        made->asset = asset;
        for (const ModelImage& image : asset->images) {
            // An image without pixels still takes a slot, so that a material's image number
            // indexes `textures` directly.
            made->textures.push_back(
                image.rgba.empty()
                    ? gl::Texture()
                    : gl::make_rgba_texture(image.width, image.height, image.rgba.data()));
        }
        for (std::size_t n = 0; n < asset->nodes.size(); ++n) {
            const ModelNode& node = asset->nodes[n];
            if (node.mesh < 0) continue;
            std::vector<GpuVertex> flat_vertices, own_vertices;
            std::vector<std::uint32_t> flat_indices, own_indices;
            for (const ModelPrimitive& p :
                 asset->meshes[static_cast<std::size_t>(node.mesh)].primitives) {
                const ModelMaterial* m =
                    p.material >= 0 &&
                            static_cast<std::size_t>(p.material) < asset->materials.size()
                        ? &asset->materials[static_cast<std::size_t>(p.material)]
                        : nullptr;
                const glm::vec4 color = m ? glm::vec4(m->base_color.r, m->base_color.g,
                                                      m->base_color.b, m->base_color.a)
                                          : glm::vec4(1.0f);
                const bool textured = m && m->image >= 0 &&
                                      static_cast<std::size_t>(m->image) < made->textures.size() &&
                                      made->textures[static_cast<std::size_t>(m->image)];
                std::vector<GpuVertex>& into = textured ? own_vertices : flat_vertices;
                std::vector<std::uint32_t>& indices = textured ? own_indices : flat_indices;
                // Indices count from the primitive's own first vertex, so they are shifted by what
                // is already gathered: after a primitive of 4 vertices, the next one's index 0
                // becomes 4.
                const auto base = static_cast<std::uint32_t>(into.size());
                for (const ModelVertex& v : p.vertices) into.push_back({v, color});
                for (std::uint32_t i : p.indices) indices.push_back(base + i);
                // Uploaded at once and cleared, since each may need a different texture; the next
                // textured primitive then starts again from base 0.
                if (textured) {
                    Part part = upload(own_vertices, own_indices);
                    part.node = static_cast<int>(n);
                    part.skin = node.skin;
                    // A bare id: the texture itself stays owned by `made->textures`, kept in the
                    // same Uploaded.
                    part.texture = made->textures[static_cast<std::size_t>(m->image)].id();
                    made->parts.push_back(std::move(part));
                    own_vertices.clear();
                    own_indices.clear();
                }
            }
            if (!flat_indices.empty()) {
                Part part = upload(flat_vertices, flat_indices);
                part.node = static_cast<int>(n);
                part.skin = node.skin;
                made->parts.push_back(std::move(part));
            }
        }
    }
    // Stored even when null. The map holds pointers to the results, so one handed out earlier
    // stays valid as other models are added.
    return models_.emplace(name, std::move(made)).first->second.get();
}

}  // namespace lf
