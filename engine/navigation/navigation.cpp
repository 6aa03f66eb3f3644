/*
 * Turns the solid, unmoving colliders of a world into boxes, gets a navigation mesh for them and
 * moves the crowd that walks on it. Changes only mark the mesh stale; the next request for it runs
 * refresh(), which keys the boxes and settings and then tries the shared cache, the baked file and
 * a fresh build, in that order. A changed mesh raises a generation number, by which the crowd and
 * the agents notice that what they hold belongs to an older mesh.
 */
#include "engine/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace lf {

namespace {

// A collider's solid as a world-space box; spheres and capsules by their bounding boxes.
NavBox box_of(const Collider& collider, const glm::vec3& half_size) {
    const Transform& t = collider.game_object().transform();
    NavBox box;
    box.center = t.transform_point(collider.center);
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 offset(0.0f);
        offset[axis] = half_size[axis];
        // Subtracting the transformed centre cancels the translation and leaves rotation and
        // scale: a half size of 1 under a scale of 3 gives a half axis 3 long.
        box.half_axes[axis] = t.transform_point(collider.center + offset) - box.center;
    }
    return box;
}

std::optional<NavBox> solid_of(const Collider& collider) {
    if (const auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
        return box_of(collider, b->size * 0.5f);
    }
    if (const auto* s = dynamic_cast<const SphereCollider*>(&collider)) {
        return box_of(collider, glm::vec3(s->radius));
    }
    if (const auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
        glm::vec3 half(c->radius);
        if (c->direction >= 0 && c->direction < 3) {
            // The height counts the round ends, so it is never less than the diameter: radius 0.5
            // and height 2 give a half extent of 1 along the axis, while height 0.6 still gives
            // 0.5. A direction outside 0 to 2 leaves a cube around the radius.
            half[c->direction] = std::max(c->radius, c->height * 0.5f);
        }
        return box_of(collider, half);
    }
    return std::nullopt;
}

// FNV-1a over raw bytes: the same geometry always gives the same key.
void hash_bytes(std::uint64_t& hash, const void* data, std::size_t size) {
    // The hash is carried in and out by reference, so successive calls chain and their order
    // changes the result.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

}  // namespace

Navigation::Navigation(World& world) : world_(world) {
    // Both callbacks capture this, so the object must stay at its address for as long as the world
    // may call them.
    world_.add_scene_opened([this](std::string_view) {
        stale_ = true;
        refresh(false);
    });
    world_.add_before_update([this] { move_crowd(); });
}

Crowd* Navigation::crowd() {
    // Must come before the generation check: it may refresh a stale mesh and raise generation_,
    // which makes the present crowd outdated.
    const NavMesh* current = mesh();
    if (!current) return nullptr;
    if (!crowd_ || crowd_generation_ != generation_) {
        crowd_ = Crowd::create(*current);
        crowd_generation_ = generation_;
        if (!crowd_) {
            world_.log().error("Navigation: could not make the crowd of scene \"" +
                               world_.scene_name() + "\"");
        }
    }
    return crowd_.get();
}

void Navigation::move_crowd() {
    // Looks at the members rather than calling crowd(), so a frame's move never triggers a build.
    // A crowd from an older mesh is left unmoved until crowd() replaces it.
    if (!crowd_ || crowd_generation_ != generation_) return;
    crowd_->each_owner(
        [](void* owner) { static_cast<NavMeshAgent*>(owner)->before_crowd_moves(); });
    const auto dt = static_cast<float>(world_.delta_time());
    if (dt > 0.0f) crowd_->update(dt);
}

void Navigation::fit_agent(float radius, float height) {
    // A hundredth of a unit either way is the same agent: no new build for it.
    constexpr float same = 0.01f;
    if (radius <= settings_.agent_radius + same && height <= settings_.agent_height + same) return;
    // Sizes only grow here, so agents of different sizes calling in turn settle on the largest
    // instead of rebuilding back and forth. With a radius of 0.5 set, 0.505 changes nothing, but
    // 0.6 is taken over.
    settings_.agent_radius = std::max(settings_.agent_radius, radius);
    settings_.agent_height = std::max(settings_.agent_height, height);
    stale_ = true;
}

const NavMesh* Navigation::mesh() {
    if (stale_) refresh(false);
    return current_.get();
}

bool Navigation::rebuild() {
    refresh(true);
    return current_ != nullptr;
}

void Navigation::set_settings(const NavMeshSettings& settings) {
    settings_ = settings;
    stale_ = true;
}

std::vector<NavBox> Navigation::collect_static_boxes() const {
    // A Rigidbody or a CharacterController on the object or above it makes its colliders move.
    const auto moves = [](const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->parent()) {
            if (o->get_component<Rigidbody>() || o->get_component<CharacterController>())
                return true;
        }
        return false;
    };
    std::vector<NavBox> boxes;
    world_.each_object([&](GameObject& object) {
        if (!object.active_in_hierarchy()) return;
        const auto colliders = object.get_components<Collider>();
        if (colliders.empty() || moves(object)) return;
        for (const Collider* collider : colliders) {
            if (!collider->enabled() || collider->is_trigger) continue;
            if (auto box = solid_of(*collider)) boxes.push_back(*box);
        }
    });
    return boxes;
}

void Navigation::share_cache(std::shared_ptr<NavMeshCache> cache) {
    // A null cache is ignored because refresh() uses cache_ without checking it.
    if (cache) cache_ = std::move(cache);
}

std::uint64_t Navigation::geometry_key(const std::vector<NavBox>& boxes) const {
    std::uint64_t hash = 14695981039346656037ull;
    // Settings go into the key too, so a mesh built for a smaller agent is not reused for a larger
    // one.
    hash_bytes(hash, &settings_, sizeof(settings_));
    // In 1/1024 units: the same scene gives the same key whatever rounding the transforms met
    // on the way (another build of the game, another machine).
    const auto add = [&](const glm::vec3& v) {
        for (int axis = 0; axis < 3; ++axis) {
            const auto q =
                static_cast<std::int64_t>(std::llround(static_cast<double>(v[axis]) * 1024.0));
            hash_bytes(hash, &q, sizeof(q));
        }
    };
    for (const NavBox& box : boxes) {
        add(box.center);
        for (const glm::vec3& axis : box.half_axes) add(axis);
    }
    return hash;
}

std::filesystem::path Navigation::baked_file() const {
    const std::string& scene = world_.scene_name();
    if (baked_folder_.empty() || scene.empty()) return {};
    return baked_folder_ / (scene + ".navmesh");
}

std::shared_ptr<const NavMesh> Navigation::shared_mesh() {
    // Called for its refresh; the shared pointer then keeps that mesh alive even after current_
    // moves on.
    mesh();
    return current_;
}

void Navigation::refresh(bool force_build) {
    stale_ = false;
    const std::vector<NavBox> boxes = collect_static_boxes();
    key_ = geometry_key(boxes);
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key_));
    const std::string key = world_.scene_name() + "#" + hex;
    auto found = cache_->find(key);
    if (force_build || found == cache_->end()) {
        std::shared_ptr<const NavMesh> made;
        baked_state_ = BakedState::none;
        baked_reason_.clear();
        // A scene without static colliders (a menu) has no mesh, and that is no failure.
        if (!boxes.empty()) {
            if (!force_build) made = load_baked();
            if (!made) made = build(boxes);
        }
        // A null result is stored as well, so an empty scene or a failed build is not tried again
        // for the same key unless rebuild() forces it.
        found = cache_->insert_or_assign(key, std::move(made)).first;
    }
    // Finding the same mesh again leaves the generation alone, so agents keep their paths and
    // crowd places. A forced build always raises it.
    if (found->second != current_ || force_build) {
        current_ = found->second;
        ++generation_;
    }
}

std::shared_ptr<const NavMesh> Navigation::load_baked() {
    const std::filesystem::path file = baked_file();
    if (file.empty()) return nullptr;
    // Needs key_ from refresh(), which sets it before coming here.
    BakedRead read = read_baked_nav_mesh(file, key_);
    baked_state_ = read.state;
    baked_reason_ = read.reason;
    if (read.mesh) return std::move(read.mesh);
    world_.log().debug("Navigation: scene \"" + world_.scene_name() +
                       "\": " + baked_problem(file.string(), read.state, read.reason) +
                       "; building the mesh (lastfuse bake keeps it beside the scene)");
    return nullptr;
}

std::shared_ptr<const NavMesh> Navigation::build(const std::vector<NavBox>& boxes) {
    std::string error;
    std::shared_ptr<const NavMesh> built = NavMesh::build(boxes, settings_, error);
    // Counts attempts, failed ones included.
    ++build_count_;
    if (!built) {
        const std::string& scene = world_.scene_name();
        world_.log().error("Navigation: could not build the navigation mesh of scene \"" +
                           (scene.empty() ? std::string("(built in code)") : scene) +
                           "\": " + error);
    }
    return built;
}

}  // namespace lf
