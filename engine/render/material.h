// Materials as data: a texture reference by name and the Material record (colour, main texture
// with its offset and scale, shader name) that renderers hold in numbered slots and the front
// end draws with.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/scene/codec.h"

namespace lf {

// A texture by asset name; in a scene {"texture": "name"} (or the bare name), null for none.
struct TextureRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TextureRef&) const = default;
};

template <>
struct Codec<TextureRef> {
    static void load(TextureRef& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const TextureRef& v);
    static std::string inspect(const TextureRef& v) { return v.name; }
};

struct Material {
    std::string name;
    Color color;
    TextureRef main_texture;
    // Texture coordinates are scaled, then offset: an offset of 1 is one texture width.
    glm::vec2 main_texture_offset{0.0f};
    glm::vec2 main_texture_scale{1.0f};
    std::string shader = "Standard";

    bool operator==(const Material&) const = default;

    template <class V>
    static void fields(V& v) {
        v("name", &Material::name);
        v("color", &Material::color);
        v("main_texture", &Material::main_texture);
        v("main_texture_offset", &Material::main_texture_offset);
        v("main_texture_scale", &Material::main_texture_scale);
        v("shader", &Material::shader);
    }
};

}  // namespace lf
