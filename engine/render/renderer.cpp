/*
 * Manages a renderer's material slots and converts slots and primitive shapes from and to file
 * data. A slot draws its own copy when it has one, else the shared material: material() makes that
 * copy, while loading the slot or setting a shared material discards it. Access by index goes
 * through slot(), which checks the range.
 */
#include "engine/render/renderer.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/game_object.h"

namespace lf {

void Codec<MaterialSlot>::load(MaterialSlot& out, const json& in, LoadContext& ctx,
                               const std::string& path) {
    // A fresh shared material: loading must not write through a pointer another renderer holds.
    auto loaded = std::make_shared<Material>();
    Codec<Material>::load(*loaded, in, ctx, path);
    out.shared = std::move(loaded);
    out.instance.reset();
}

void Renderer::set_material_count(std::size_t count) {
    // A count of 0 leaves no slots, so even index 0 then throws. Growing may move the slots, so a
    // reference from material() must not be kept across this call.
    slots_.resize(count);
}

MaterialSlot& Renderer::slot(std::size_t i) {
    if (i >= slots_.size()) {
        throw std::out_of_range("material slot " + std::to_string(i) + " of a renderer with " +
                                std::to_string(slots_.size()));
    }
    return slots_[i];
}

const MaterialSlot& Renderer::slot(std::size_t i) const {
    // The other overload only looks the slot up and writes nothing, so casting const away to reuse
    // its range check is harmless.
    return const_cast<Renderer*>(this)->slot(i);
}

Material& Renderer::material(std::size_t i) {
    MaterialSlot& s = slot(i);
    // The copy is made once: later edits to the shared material no longer reach this slot, and
    // further calls do not add the name suffix again.
    if (!s.instance) {
        s.instance = *s.shared;
        s.instance->name += " (Instance)";
    }
    return *s.instance;
}

Material& Renderer::shared_material(std::size_t i) {
    return *slot(i).shared;
}

const Material& Renderer::shared_material(std::size_t i) const {
    return *slot(i).shared;
}

void Renderer::set_shared_material(std::size_t i, std::shared_ptr<Material> material) {
    if (!material) throw std::invalid_argument("a material slot cannot hold no material");
    MaterialSlot& s = slot(i);
    s.shared = std::move(material);
    // A copy left here would still win in drawn() and hide the new material.
    s.instance.reset();
}

std::shared_ptr<Material> Renderer::shared_material_handle(std::size_t i) const {
    return slot(i).shared;
}

const Material& Renderer::drawn_material(std::size_t i) const {
    return slot(i).drawn();
}

bool Renderer::has_own_material(std::size_t i) const {
    return slot(i).instance.has_value();
}

namespace {

constexpr std::array<std::pair<Primitive, const char*>, 7> primitive_names{{
    {Primitive::none, "none"},
    {Primitive::cube, "cube"},
    {Primitive::sphere, "sphere"},
    {Primitive::capsule, "capsule"},
    {Primitive::cylinder, "cylinder"},
    {Primitive::plane, "plane"},
    {Primitive::quad, "quad"},
}};

}  // namespace

void Codec<Primitive>::load(Primitive& out, const json& in, LoadContext& ctx,
                            const std::string& path) {
    if (in.is_string()) {
        for (const auto& [primitive, name] : primitive_names) {
            if (in.get<std::string>() == name) {
                out = primitive;
                return;
            }
        }
    }
    // Reached for a non-string as well as an unknown name; `out` has not been written.
    ctx.error(path,
              "expected one of \"none\", \"cube\", \"sphere\", \"capsule\", \"cylinder\", "
              "\"plane\", \"quad\", got " +
                  describe_json(in));
}

json Codec<Primitive>::save(Primitive v) {
    for (const auto& [primitive, name] : primitive_names) {
        if (primitive == v) return name;
    }
    return "none";
}

glm::vec3 LineRenderer::world_position(std::size_t i) const {
    const glm::vec3& p = position(i);
    return use_world_space ? p : transform().transform_point(p);
}

}  // namespace lf
