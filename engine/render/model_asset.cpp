/*
 * Turns a glTF binary into a ModelAsset: nodes, skins, clips and bounds, and on a full load
 * meshes, materials and images too. ModelAsset::load parses the file with tinygltf and then runs
 * the readers in order; read_nodes comes first because it fills remap, the table from file node
 * indices to stored ones that read_skins and read_clips need. Numbers in buffers are fetched
 * through AccessorReader. A reader that meets data it cannot use throws Bad, which load turns into
 * an error text and a null result, so a half-filled asset is not handed out.
 */
#include "engine/render/model_asset.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>

namespace lf {

namespace {

namespace tg = tinygltf;

// A problem at a JSON path of the file; caught once, at the top of the load.
struct Bad : std::runtime_error {
    // The base class holds the message and this the place; load joins them after the shown file
    // name.
    std::string path;
    Bad(std::string at, const std::string& what) : std::runtime_error(what), path(std::move(at)) {}
};

// at("nodes", 3) gives "$.nodes[3]", to which callers append the rest, such as ".children".
std::string at(const char* list, std::size_t i) {
    return std::string("$.") + list + "[" + std::to_string(i) + "]";
}

// Reads an accessor's elements as floats, checking that every byte it names is in its buffer.
class AccessorReader {
  public:
    // Follows accessor to buffer view to buffer, checking each index before it is used; tinygltf
    // marks an absent one with -1. The reader keeps a pointer into the model's buffer data, so the
    // model must outlive it and stay unchanged.
    AccessorReader(const tg::Model& model, int index, const std::string& path) : path_(path) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            throw Bad(path, "expected an accessor index, got " + std::to_string(index));
        const tg::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor lays replacement values over its base, which get and index would not
        // see.
        if (a.sparse.isSparse) throw Bad(path, "sparse accessors are not read");
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
            throw Bad(path, "expected an accessor with a buffer view");
        const tg::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            throw Bad(path, "expected a buffer view over a buffer");
        const auto& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        components_ = tg::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        component_size_ = tg::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        // This is the view's own stride if it has one, else the packed element size, so
        // interleaved attributes read correctly.
        const int stride = a.ByteStride(view);
        // tinygltf reports unknown types and unusable strides as negative numbers, which have to
        // be caught before the casts to size_t below make them huge.
        if (components_ <= 0 || component_size_ <= 0 || stride <= 0)
            throw Bad(path, "expected a plain accessor type and component type");
        type_ = a.componentType;
        normalized_ = a.normalized;
        count_ = a.count;
        stride_ = static_cast<std::size_t>(stride);
        const std::size_t start = view.byteOffset + a.byteOffset;
        const std::size_t element = static_cast<std::size_t>(components_ * component_size_);
        // Three elements of 12 bytes at stride 16 end at start + 2 * 16 + 12, which is start + 44,
        // as no padding is needed after the last one. The empty case keeps count_ - 1 from
        // wrapping round.
        const std::size_t end = count_ == 0 ? start : start + (count_ - 1) * stride_ + element;
        // Both limits count: the element range must stay in its view, and the view's declared
        // length may itself exceed the data.
        if (end > view.byteOffset + view.byteLength || end > data.size())
            throw Bad(path, "expected an accessor inside its buffer");
        bytes_ = data.data() + start;
    }

    std::size_t count() const { return count_; }
    int components() const { return components_; }

    // Callers keep i below count() and c below components(); neither is tested here. Wider values
    // are copied out with memcpy because bytes in the file need not be aligned for their type.
    float get(std::size_t i, int c) const {
        const unsigned char* p =
            bytes_ + i * stride_ + static_cast<std::size_t>(c * component_size_);
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // A normalized 255 becomes 1.0; without the flag it stays 255.
                return normalized_ ? *p / 255.0f : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // -128 / 127 lies just below -1, so the lowest value is clamped.
                return normalized_ ? std::max(static_cast<signed char>(*p) / 127.0f, -1.0f)
                                   : static_cast<signed char>(*p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized_ ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return normalized_ ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return static_cast<float>(v);
            }
        }
        throw Bad(path_, "expected a known component type");
    }
    // Vertex indices stay whole numbers here, as a float is exact only up to 16777216. Signed and
    // float types are refused.
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = bytes_ + i * stride_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
        throw Bad(path_, "expected indices of unsigned integers");
    }
    // Readers call this before get, so that a fixed component number such as 3 cannot run into the
    // next element.
    void expect(int components, const char* what) const {
        if (components_ != components) throw Bad(path_, std::string("expected ") + what);
    }

  private:
    std::string path_;
    const unsigned char* bytes_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stride_ = 0;
    int components_ = 0;
    int component_size_ = 0;
    int type_ = 0;
    bool normalized_ = false;
};

// Skeleton-only loads keep the pictures' bytes undecoded.
bool skip_image(tg::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                int, void*) {
    // True tells tinygltf that the picture was dealt with; false would fail the whole load.
    return true;
}

// Stores nodes depth first, so a parent's index is below its children's and one forward pass can
// build world transforms. If node 1 of the file lists node 0 as its child, the order is 1, 0 and
// remap is {1, 0}.
void read_nodes(const tg::Model& in, ModelAsset& out, std::vector<int>& remap) {
    // Parents first: a walk from the scene's roots (and any node no one lists as a child).
    const std::size_t n = in.nodes.size();
    std::vector<int> parent(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        for (int child : in.nodes[i].children) {
            // Refuses a child out of range, one that already has a parent (also when listed twice
            // by the same node) and a node that lists itself.
            if (child < 0 || static_cast<std::size_t>(child) >= n || parent[child] != -1 ||
                static_cast<std::size_t>(child) == i)
                throw Bad(at("nodes", i) + ".children", "expected each node to have one parent");
            parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
        }
    }
    remap.assign(n, -1);
    std::vector<int> order;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(int)> visit = [&](int node) {
        remap[static_cast<std::size_t>(node)] = static_cast<int>(order.size());
        order.push_back(node);
        for (int child : in.nodes[static_cast<std::size_t>(node)].children) visit(child);
    };
    for (std::size_t i = 0; i < n; ++i)
        if (parent[i] == -1) visit(static_cast<int>(i));
    // In a cycle every node has a parent, so no walk starts there: nodes 0 and 1 listing each
    // other leave order empty against n = 2.
    if (order.size() != n) throw Bad("$.nodes", "expected a tree of nodes, found a cycle");
    for (int old : order) {
        const tg::Node& node = in.nodes[static_cast<std::size_t>(old)];
        const std::string path = at("nodes", static_cast<std::size_t>(old));
        ModelNode made;
        made.name = node.name;
        // The walk is finished by now, so remap holds the new index of every parent.
        made.parent = parent[static_cast<std::size_t>(old)] < 0
                          ? -1
                          : remap[static_cast<std::size_t>(parent[static_cast<std::size_t>(old)])];
        // The stored node has separate translation, rotation and scale, the same parts that a
        // clip's channels address.
        if (node.matrix.size() == 16)
            throw Bad(path + ".matrix",
                      "expected translation, rotation "
                      "and scale instead of a matrix");
        // tinygltf leaves these lists empty when the file omits them, and the node then keeps its
        // default.
        if (node.translation.size() == 3)
            made.translation = {node.translation[0], node.translation[1], node.translation[2]};
        // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
        if (node.rotation.size() == 4)
            made.rotation = glm::quat(
                static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3) made.scale = {node.scale[0], node.scale[1], node.scale[2]};
        // Only the upper end is tested, since -1 stands for no mesh; the same goes for the skin
        // below.
        if (node.mesh >= static_cast<int>(in.meshes.size()))
            throw Bad(path + ".mesh", "expected a mesh index");
        if (node.skin >= static_cast<int>(in.skins.size()))
            throw Bad(path + ".skin", "expected a skin index");
        made.mesh = node.mesh;
        made.skin = node.skin;
        out.nodes.push_back(std::move(made));
    }
}

void read_skins(const tg::Model& in, ModelAsset& out, const std::vector<int>& remap) {
    for (std::size_t s = 0; s < in.skins.size(); ++s) {
        const tg::Skin& skin = in.skins[s];
        const std::string path = at("skins", s);
        if (skin.joints.size() > ModelAsset::max_joints) {
            throw Bad(path + ".joints", "expected at most " +
                                            std::to_string(ModelAsset::max_joints) +
                                            " joints, got " + std::to_string(skin.joints.size()));
        }
        ModelSkin made;
        made.name = skin.name;
        for (int j : skin.joints) {
            if (j < 0 || static_cast<std::size_t>(j) >= remap.size())
                throw Bad(path + ".joints", "expected node indices");
            // Joints are named by file node index and must be moved to the stored order.
            made.joints.push_back(remap[static_cast<std::size_t>(j)]);
        }
        // glTF takes identity matrices when a skin gives none.
        made.inverse_bind.assign(made.joints.size(), glm::mat4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            AccessorReader r(in, skin.inverseBindMatrices, path + ".inverseBindMatrices");
            r.expect(16, "4x4 matrices");
            // Surplus matrices are accepted and ignored; too few would leave joints without one.
            if (r.count() < made.joints.size())
                throw Bad(path + ".inverseBindMatrices", "expected one matrix per joint");
            // glTF matrices are column-major like glm's: number 13 goes to column 3, row 1, the y
            // of the translation.
            for (std::size_t j = 0; j < made.joints.size(); ++j)
                for (int c = 0; c < 16; ++c) made.inverse_bind[j][c / 4][c % 4] = r.get(j, c);
        }
        out.skins.push_back(std::move(made));
    }
}

void read_clips(const tg::Model& in, ModelAsset& out, const std::vector<int>& remap) {
    for (std::size_t a = 0; a < in.animations.size(); ++a) {
        const tg::Animation& anim = in.animations[a];
        ModelClip clip;
        clip.name = anim.name;
        for (std::size_t c = 0; c < anim.channels.size(); ++c) {
            const tg::AnimationChannel& ch = anim.channels[c];
            const std::string path = at("animations", a) + ".channels[" + std::to_string(c) + "]";
            ModelChannel made;
            if (ch.target_path == "translation") {
                made.path = ChannelPath::translation;
            } else if (ch.target_path == "rotation") {
                made.path = ChannelPath::rotation;
            } else if (ch.target_path == "scale") {
                made.path = ChannelPath::scale;
            } else {
                continue;  // morph weights: nothing here uses them
            }
            if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= remap.size())
                throw Bad(path + ".target.node", "expected a node index");
            made.node = remap[static_cast<std::size_t>(ch.target_node)];
            if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= anim.samplers.size())
                throw Bad(path + ".sampler", "expected a sampler index");
            const tg::AnimationSampler& sampler =
                anim.samplers[static_cast<std::size_t>(ch.sampler)];
            // A cubic spline stores two tangents beside each value, which the one-value-per-key
            // layout below would misread.
            if (sampler.interpolation == "CUBICSPLINE")
                throw Bad(path, "expected LINEAR or STEP interpolation, got CUBICSPLINE");
            // Anything but STEP is treated as linear, tinygltf's value when the file names none.
            made.step = sampler.interpolation == "STEP";
            AccessorReader times(in, sampler.input, path + ".sampler.input");
            AccessorReader values(in, sampler.output, path + ".sampler.output");
            times.expect(1, "scalar key times");
            values.expect(made.path == ChannelPath::rotation ? 4 : 3,
                          made.path == ChannelPath::rotation ? "quaternions" : "vectors");
            // At least one key is required, because the duration is taken from times.back().
            if (values.count() != times.count() || times.count() == 0)
                throw Bad(path, "expected one value per key time");
            for (std::size_t k = 0; k < times.count(); ++k) {
                const float t = times.get(k, 0);
                // Equal neighbouring times are allowed; only a step backwards is refused.
                if (k > 0 && t < made.times.back())
                    throw Bad(path + ".sampler.input", "expected key times in order");
                made.times.push_back(t);
                // Translations and scales leave w at 0; rotations keep the file's x, y, z, w
                // order.
                glm::vec4 v(0.0f);
                for (int i = 0; i < values.components(); ++i) v[i] = values.get(k, i);
                made.values.push_back(v);
            }
            // The longest channel sets the length: last keys at 0.8 and 1.2 give 1.2.
            clip.duration = std::max(clip.duration, made.times.back());
            clip.channels.push_back(std::move(made));
        }
        // A clip is stored even when all its channels were skipped, so it can still be found by
        // name.
        out.clips.push_back(std::move(clip));
    }
}

void read_meshes(const tg::Model& in, ModelAsset& out) {
    for (std::size_t m = 0; m < in.meshes.size(); ++m) {
        ModelMesh mesh;
        mesh.name = in.meshes[m].name;
        for (std::size_t p = 0; p < in.meshes[m].primitives.size(); ++p) {
            const tg::Primitive& prim = in.meshes[m].primitives[p];
            const std::string path = at("meshes", m) + ".primitives[" + std::to_string(p) + "]";
            // -1 means the file gave no mode, for which glTF's default is triangles.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
                throw Bad(path + ".mode", "expected triangles");
            const auto attribute = [&](const char* name) -> int {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            if (attribute("POSITION") < 0) throw Bad(path, "expected a POSITION attribute");
            AccessorReader pos(in, attribute("POSITION"), path + ".attributes.POSITION");
            pos.expect(3, "positions of 3 components");
            ModelPrimitive made;
            made.material = prim.material;
            made.vertices.resize(pos.count());
            // Copies one attribute into the vertices already sized by POSITION. A missing
            // attribute leaves their defaults, and a count unlike the position count is refused,
            // since put would otherwise write past the vertices or leave some unfilled.
            const auto fill = [&](const char* name, int components, auto&& put) {
                if (attribute(name) < 0) return;
                AccessorReader r(in, attribute(name), path + ".attributes." + name);
                r.expect(components, "the attribute's usual size");
                if (r.count() != pos.count())
                    throw Bad(path + ".attributes." + name, "expected one value per vertex");
                for (std::size_t i = 0; i < r.count(); ++i) put(made.vertices[i], r, i);
            };
            fill("POSITION", 3, [](ModelVertex& v, const AccessorReader& r, std::size_t i) {
                v.position = {r.get(i, 0), r.get(i, 1), r.get(i, 2)};
            });
            fill("NORMAL", 3, [](ModelVertex& v, const AccessorReader& r, std::size_t i) {
                v.normal = {r.get(i, 0), r.get(i, 1), r.get(i, 2)};
            });
            fill("TEXCOORD_0", 2, [](ModelVertex& v, const AccessorReader& r, std::size_t i) {
                v.uv = {r.get(i, 0), r.get(i, 1)};
            });
            fill("JOINTS_0", 4, [](ModelVertex& v, const AccessorReader& r, std::size_t i) {
                // These numbers point into the skin's joint list, not at nodes, so remap does not
                // apply.
                for (int c = 0; c < 4; ++c) v.joints[c] = static_cast<std::uint16_t>(r.get(i, c));
            });
            fill("WEIGHTS_0", 4, [](ModelVertex& v, const AccessorReader& r, std::size_t i) {
                v.weights = {r.get(i, 0), r.get(i, 1), r.get(i, 2), r.get(i, 3)};
            });
            for (const ModelVertex& v : made.vertices) {
                for (int c = 0; c < 4; ++c) {
                    // An unused slot, of weight 0, may hold any joint number. The limit is the
                    // shared maximum, not the joint count of a particular skin.
                    if (v.weights[c] > 0.0f && v.joints[c] >= ModelAsset::max_joints)
                        throw Bad(
                            path + ".attributes.JOINTS_0",
                            "expected joints below " + std::to_string(ModelAsset::max_joints));
                }
            }
            if (prim.indices >= 0) {
                AccessorReader r(in, prim.indices, path + ".indices");
                r.expect(1, "scalar indices");
                for (std::size_t i = 0; i < r.count(); ++i) {
                    const std::uint32_t index = r.index(i);
                    // With 4 vertices the highest index accepted is 3.
                    if (index >= made.vertices.size())
                        throw Bad(path + ".indices", "expected indices below the vertex count");
                    made.indices.push_back(index);
                }
            } else {
                // Without indices the vertices are taken in file order, so consumers find an index
                // list either way.
                for (std::uint32_t i = 0; i < made.vertices.size(); ++i) made.indices.push_back(i);
            }
            // Tested after both branches, so an unindexed primitive of 4 vertices is refused too.
            if (made.indices.size() % 3 != 0)
                throw Bad(path + ".indices", "expected whole triangles");
            mesh.primitives.push_back(std::move(made));
        }
        out.meshes.push_back(std::move(mesh));
    }
    for (std::size_t i = 0; i < in.materials.size(); ++i) {
        const tg::Material& m = in.materials[i];
        ModelMaterial made;
        made.name = m.name;
        const auto& c = m.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            made.base_color = Color{float(c[0]), float(c[1]), float(c[2]), float(c[3])};
        const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
        // A glTF material names a texture, which in turn names its image; the image index is what
        // is kept. A texture index out of range leaves the material's default.
        if (texture >= 0 && static_cast<std::size_t>(texture) < in.textures.size())
            made.image = in.textures[static_cast<std::size_t>(texture)].source;
        out.materials.push_back(std::move(made));
    }
    for (const tg::Image& image : in.images) {
        ModelImage made;
        // Only decoded pictures of four 8-bit channels are copied, so 64 x 64 needs 16384 bytes.
        // Others still get an empty entry, which keeps the image indices in materials pointing at
        // the right place.
        if (image.component == 4 && image.bits == 8 &&
            image.image.size() == static_cast<std::size_t>(image.width * image.height * 4)) {
            made.width = image.width;
            made.height = image.height;
            made.rgba = image.image;
        }
        out.images.push_back(std::move(made));
    }
}

// Uses the minimum and maximum that accessors declare for positions, so a skeleton load gets
// bounds without reading vertices. Node transforms are not applied, and meshes that lack the
// values are left out.
void read_bounds(const tg::Model& in, ModelAsset& out) {
    bool any = false;
    for (const tg::Mesh& mesh : in.meshes) {
        for (const tg::Primitive& prim : mesh.primitives) {
            auto it = prim.attributes.find("POSITION");
            if (it == prim.attributes.end() || it->second < 0 ||
                static_cast<std::size_t>(it->second) >= in.accessors.size())
                continue;
            const tg::Accessor& a = in.accessors[static_cast<std::size_t>(it->second)];
            if (a.minValues.size() != 3 || a.maxValues.size() != 3) continue;
            const glm::vec3 lo(a.minValues[0], a.minValues[1], a.minValues[2]);
            const glm::vec3 hi(a.maxValues[0], a.maxValues[1], a.maxValues[2]);
            // The first box replaces the default bounds, which would otherwise be merged in and
            // could stretch the result.
            out.bounds_min = any ? glm::min(out.bounds_min, lo) : lo;
            out.bounds_max = any ? glm::max(out.bounds_max, hi) : hi;
            any = true;
        }
    }
}

}  // namespace

// Writes error only when it returns null, so callers test the pointer, not the text.
std::shared_ptr<const ModelAsset> ModelAsset::load(const std::filesystem::path& path,
                                                   const std::string& shown, ModelParts parts,
                                                   std::string& error) {
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // model.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = shown + ": no such model";
        return nullptr;
    }
    tg::TinyGLTF reader;
    // Must be set before the read below, during which tinygltf hands pictures to the loader.
    if (parts == ModelParts::skeleton) reader.SetImageLoader(skip_image, nullptr);
    tg::Model in;
    std::string err;
    std::string warn;
    if (!reader.LoadBinaryFromFile(&in, &err, &warn, path.string())) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = shown + ": $: expected a glTF 2.0 binary tinygltf reads (" +
                (err.empty() ? std::string("unreadable") : err) + ")";
        return nullptr;
    }
    auto made = std::make_shared<ModelAsset>();
    made->parts = parts;
    // Only Bad is turned into an error text; other exceptions, such as running out of memory, pass
    // to the caller.
    try {
        std::vector<int> remap;
        read_nodes(in, *made, remap);
        read_skins(in, *made, remap);
        read_clips(in, *made, remap);
        read_bounds(in, *made);
        if (parts == ModelParts::everything) read_meshes(in, *made);
    } catch (const Bad& bad) {
        error = shown + ": " + bad.path + ": " + bad.what();
        return nullptr;
    }
    return made;
}

// The first clip wins if names repeat. The pointer leads into clips, so it lasts only as long as
// the asset.
const ModelClip* ModelAsset::find_clip(std::string_view name) const {
    for (const ModelClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Gives the index in stored order, not the file's, and again the first match.
std::optional<int> ModelAsset::find_node(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// Each three indices make a triangle, so 12 count as 4. A skeleton load has no meshes and gives 0.
std::size_t ModelAsset::triangle_count() const {
    std::size_t n = 0;
    for (const ModelMesh& mesh : meshes)
        for (const ModelPrimitive& p : mesh.primitives) n += p.indices.size() / 3;
    return n;
}

}  // namespace lf
