// Renderers as data the front end draws and tests read: the Renderer base with its numbered
// material slots (shared materials and this renderer's own instances), mesh and skinned-mesh
// renderers (a primitive shape or a mesh by name) and line renderers (points in local or world
// space, widths and colours from start to end).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace lf {

class TypeRegistry;

// One material slot. The shared material may be held by several renderers; the instance, made
// the first time the renderer's own material is asked for, belongs to this slot alone.
struct MaterialSlot {
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    std::optional<Material> instance;

    const Material& drawn() const { return instance ? *instance : *shared; }
};

// A file gives each slot as a Material record; saved and shown is what the slot draws.
template <>
struct Codec<MaterialSlot> {
    static void load(MaterialSlot& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const MaterialSlot& v) { return Codec<Material>::save(v.drawn()); }
    static std::string inspect(const MaterialSlot& v) {
        return Codec<Material>::inspect(v.drawn());
    }
};

// The enabled switch is the renderer's: a disabled renderer is not drawn.
class Renderer : public Behaviour {
  public:
    std::size_t material_count() const { return slots_.size(); }
    // More slots get fresh default materials; fewer drop the last ones.
    void set_material_count(std::size_t count);

    // This renderer's own copy of slot i, made from the shared material on first use; writing
    // it changes no other renderer and not the shared material.
    Material& material(std::size_t i);
    // The material slot i shares with other renderers; writing it changes all of them (but not
    // a renderer that has made its own copy).
    Material& shared_material(std::size_t i);
    const Material& shared_material(std::size_t i) const;
    // Puts a shared material in slot i, dropping the slot's own copy.
    void set_shared_material(std::size_t i, std::shared_ptr<Material> material);
    std::shared_ptr<Material> shared_material_handle(std::size_t i) const;
    // What slot i draws: its own copy if it has made one, else the shared material.
    const Material& drawn_material(std::size_t i) const;
    bool has_own_material(std::size_t i) const;

    template <class V>
    static void fields(V& v) {
        v("materials", &Renderer::slots_);
    }

  private:
    MaterialSlot& slot(std::size_t i);
    const MaterialSlot& slot(std::size_t i) const;

    std::vector<MaterialSlot> slots_{1};
};

enum class Primitive { none, cube, sphere, capsule, cylinder, plane, quad };

// In a file: "none", "cube", "sphere", "capsule", "cylinder", "plane" or "quad".
template <>
struct Codec<Primitive> {
    static void load(Primitive& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(Primitive v);
    static std::string inspect(Primitive v) { return save(v).get<std::string>(); }
};

// Draws a built-in primitive shape, or the mesh asset `mesh` when the primitive is none.
class MeshRenderer : public Renderer {
  public:
    Primitive primitive = Primitive::none;
    std::string mesh;

    template <class V>
    static void fields(V& v) {
        Renderer::fields(v);
        v("primitive", &MeshRenderer::primitive);
        v("mesh", &MeshRenderer::mesh);
    }
};

// A character model's renderer; its animation comes from the animator on the object.
class SkinnedMeshRenderer : public Renderer {
  public:
    std::string mesh;

    template <class V>
    static void fields(V& v) {
        Renderer::fields(v);
        v("mesh", &SkinnedMeshRenderer::mesh);
    }
};

// A polyline drawn through its points, its width and colour running from start to end.
class LineRenderer : public Renderer {
  public:
    // Points are world positions; otherwise they are in the object's local space and follow
    // its transform.
    bool use_world_space = true;
    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    float start_width = 1.0f;
    float end_width = 1.0f;
    Color start_color;
    Color end_color;

    std::size_t position_count() const { return positions.size(); }
    // New points start at the origin.
    void set_position_count(std::size_t count) { positions.resize(count, glm::vec3(0.0f)); }
    // Out-of-range indices throw std::out_of_range rather than grow the line unseen.
    void set_position(std::size_t i, const glm::vec3& position) { positions.at(i) = position; }
    const glm::vec3& position(std::size_t i) const { return positions.at(i); }
    // Point i where it is drawn, whichever space the points are in.
    glm::vec3 world_position(std::size_t i) const;

    template <class V>
    static void fields(V& v) {
        Renderer::fields(v);
        v("use_world_space", &LineRenderer::use_world_space);
        v("positions", &LineRenderer::positions);
        v("start_width", &LineRenderer::start_width);
        v("end_width", &LineRenderer::end_width);
        v("start_color", &LineRenderer::start_color);
        v("end_color", &LineRenderer::end_color);
    }
};

}  // namespace lf
