/*
 * Finds dust colours and scorch places by reading components and transforms. A colour comes from
 * the first source that settles it: renderer, then model, then level surface. Scorches take two
 * stages: the world's boxes are filtered down to solid ones that stay put, then rays leave one
 * point above the blast, first straight down, then level in a ring, and each is tested against
 * every kept box in that box's own space. Marks are gathered per box, so the order of the rays
 * matters, and they leave sorted by size. Nothing is kept between calls.
 */
#include "frontend/particles_surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/level_surface.h"
#include "engine/render/model.h"
#include "engine/render/model_asset.h"
#include "engine/render/renderer.h"
#include "kits/shooter/hit_volumes.h"

namespace lf {

namespace {

// Marks are cast from this high over the blast's centre, so one on the ground still finds it.
constexpr float cast_height = 0.5f;
// Walls are looked for in this many directions round the blast.
constexpr int wall_directions = 8;
// A wall mark is at least this share of the ground mark's size.
constexpr float least_wall_share = 0.3f;

glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Mean of a model's material colours, each weighted by the vertices drawn in it.
std::optional<glm::vec3> model_colour(const ModelAsset& asset) {
    // A part whose material index lies outside the list counts in neither sum nor weight. With 300
    // vertices in red (1, 0, 0) and 100 in black the mean is (0.75, 0, 0).
    glm::vec3 sum(0.0f);
    float weight = 0.0f;
    for (const ModelMesh& mesh : asset.meshes) {
        for (const ModelPrimitive& part : mesh.primitives) {
            if (part.material < 0 || part.material >= static_cast<int>(asset.materials.size()))
                continue;
            const auto n = static_cast<float>(part.vertices.size());
            sum += rgb(asset.materials[static_cast<std::size_t>(part.material)].base_color) * n;
            weight += n;
        }
    }
    // No vertex counted means no mean; dividing would give NaN.
    if (weight <= 0.0f) return std::nullopt;
    return sum / weight;
}

// A Rigidbody on a parent counts too, since it carries its children's boxes along.
bool moves(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->get_component<Rigidbody>()) return true;
    }
    return false;
}

// Tested in the box's own space, so its turn and scale are already accounted for. A point exactly
// on a face counts as inside.
bool holds(const BoxCollider& box, const glm::vec3& point) {
    const glm::vec3 local = box.game_object().transform().inverse_transform_point(point);
    return glm::all(glm::lessThanEqual(glm::abs(local - box.center), box.size * 0.5f));
}

// The distance is in world units along the ray; the normal has unit length and faces against the
// ray.
struct BoxHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Where the ray from `origin` along unit `direction` enters `box`, within `reach`; none when it
// starts inside.
std::optional<BoxHit> enter(const BoxCollider& box, const glm::vec3& origin,
                            const glm::vec3& direction, float reach) {
    const Transform& t = box.game_object().transform();
    const glm::vec3 o = t.inverse_transform_point(origin) - box.center;
    // Not normalised on purpose: a and b below then stay world distances. In a box scaled by 2 a
    // unit step is 0.5 long locally, so a face 3 local units off is reached at 3 / 0.5 = 6.
    const glm::vec3 d = t.inverse_transform_point(origin + direction) - box.center - o;
    const glm::vec3 half = box.size * 0.5f;
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: it either misses the box outright or is not
        // limited by this axis, and dividing would blow up.
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > half[i]) return std::nullopt;
            continue;
        }
        float a = (-half[i] - o[i]) / d[i];
        float b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        // The ray is in the box once it has entered all three slabs, so the latest entry counts
        // and its axis names the face struck; the earliest exit ends the stay.
        if (a > near) {
            near = a;
            axis = i;
        }
        far = std::min(far, b);
    }
    // near > far is a miss; near < 0 means the ray starts inside the box or has it behind.
    if (axis < 0 || near > far || near < 0.0f || near > reach) return std::nullopt;
    // The face's normal in the world: across two of its edges, turned to face the ray.
    glm::vec3 u(0.0f), v(0.0f);
    u[(axis + 1) % 3] = 1.0f;
    v[(axis + 2) % 3] = 1.0f;
    const glm::vec3 p = t.transform_point(box.center);
    glm::vec3 n =
        glm::cross(t.transform_point(box.center + u) - p, t.transform_point(box.center + v) - p);
    const float length = glm::length(n);
    if (length < 1e-9f) return std::nullopt;
    n /= length;
    // The cross product comes out the same for both faces of an axis, so the ray decides the sign.
    if (glm::dot(n, direction) > 0.0f) n = -n;
    return BoxHit{near, n};
}

}  // namespace

std::optional<glm::vec3> dust_colour_of(const GameObject& struck, const EffectTuning& tuning) {
    const glm::vec3 dust(tuning.dust.color);
    const auto textured = [&](const std::string& texture) -> std::optional<glm::vec3> {
        const auto it = tuning.surface_dust.find(texture);
        if (it == tuning.surface_dust.end()) return std::nullopt;
        return it->second;
    };
    const auto flat = [&](const glm::vec3& colour) {
        // A flat_share of 0 keeps the tuned dust and 1 takes the colour whole; at 0.25, dust 0.8
        // and colour 0.4 give 0.7.
        return glm::mix(dust, colour, tuning.flat_share);
    };
    // A renderer with a material ends the search: a texture without an entry falls back to the
    // material's flat colour, not to the model or the level. Just the first material is read.
    if (const auto* r = struck.get_component<MeshRenderer>(); r && r->material_count() > 0) {
        const Material& m = r->drawn_material(0);
        if (const auto c = textured(m.main_texture.name)) return *c * rgb(m.color);
        return flat(rgb(m.color));
    }
    if (const auto* model = struck.get_component<Model>(); model && model->asset()) {
        if (const auto c = model_colour(*model->asset())) return flat(*c);
    }
    if (const LevelSurface* surface = LevelSurface::over(struck)) {
        // Here a named texture without an entry gives nullopt, unlike on a renderer.
        if (const auto c = textured(surface->texture.name)) return *c * rgb(surface->color);
        if (surface->texture.empty()) return flat(rgb(surface->color));
    }
    return std::nullopt;
}

// Parents are searched too, because a limb's collider may sit on a child of the character. A model
// without skins does not count.
bool on_body(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->get_component<CharacterController>() || o->get_component<shooter::HitVolumes>())
            return true;
        const Model* model = o->get_component<Model>();
        if (model && model->asset() && !model->asset()->skins.empty()) return true;
    }
    return false;
}

std::vector<ScorchPlace> scorch_places(const World& world, const glm::vec3& centre, float radius,
                                       float ground_radius, const ScorchTuning& tuning) {
    std::vector<const BoxCollider*> solid;
    for (const BoxCollider* box : world.find_all<BoxCollider>()) {
        if (!box->is_active_and_enabled() || box->is_trigger) continue;
        const GameObject& object = box->game_object();
        // What went off, or what it went off in, takes no mark of its own.
        if (object.destroy_pending() || moves(object) || on_body(object) || holds(*box, centre))
            continue;
        solid.push_back(box);
    }
    // The nearest hit on each box: a wall two rays reach is marked once.
    std::vector<std::pair<const BoxCollider*, ScorchPlace>> marks;
    const glm::vec3 origin = centre + glm::vec3(0.0f, cast_height, 0.0f);
    const auto cast = [&](const glm::vec3& direction, float reach, bool ground) {
        const BoxCollider* nearest = nullptr;
        BoxHit best{reach, {}};
        for (const BoxCollider* box : solid) {
            // The best distance so far is the reach of the next test, so a farther box can't
            // replace a nearer one.
            if (const auto hit = enter(*box, origin, direction, best.distance)) {
                nearest = box;
                best = *hit;
            }
        }
        // Judged after the nearest box is chosen, so a box with the wrong slope still hides what
        // lies behind it. 0.7 admits floors tilted up to about 45 degrees, 0.5 walls leaning up to
        // 30 from upright.
        if (!nearest) return;
        // The ground below is a floor, a wall is upright: a ledge's edge is neither.
        if (ground ? best.normal.y < 0.7f : std::abs(best.normal.y) > 0.5f) return;
        ScorchPlace place;
        place.point = origin + direction * best.distance;
        place.normal = best.normal;
        place.on = &nearest->game_object();
        place.ground = ground;
        if (ground) {
            place.radius = ground_radius;
        } else {
            // With a reach of 4, a wall 2.5 away gets 1 - 2 / 4 = 0.5 of the ground mark's size;
            // at 4 the share of 0.125 is raised to 0.3, and within cast_height it is held at 1.
            const float share = 1.0f - (best.distance - cast_height) / reach;
            place.radius = ground_radius * std::clamp(share, least_wall_share, 1.0f);
        }
        const auto it = std::find_if(marks.begin(), marks.end(),
                                     [&](const auto& m) { return m.first == nearest; });
        // Strictly larger, so a box that already has the ground mark keeps it: no wall mark
        // exceeds ground_radius.
        if (it == marks.end())
            marks.emplace_back(nearest, place);
        else if (place.radius > it->second.radius)
            it->second = place;
    };
    // The ray starts cast_height up, so the ground is found down to half the radius below the
    // centre: 2 for a radius of 4.
    cast({0.0f, -1.0f, 0.0f}, cast_height + radius * 0.5f, true);
    const float reach = radius * tuning.walls;
    if (reach > 0.0f) {
        for (int i = 0; i < wall_directions; ++i) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(wall_directions);
            cast({std::cos(a), 0.0f, std::sin(a)}, reach, false);
        }
    }
    std::vector<ScorchPlace> out;
    for (const auto& [box, place] : marks) out.push_back(place);
    // The ground's first, then by size: a cap keeps the biggest.
    std::stable_sort(out.begin(), out.end(), [](const ScorchPlace& a, const ScorchPlace& b) {
        // A wall mark can equal the ground's at most, and the stable sort then leaves the
        // ground's, cast first, in front.
        return a.radius > b.radius;
    });
    return out;
}

}  // namespace lf
