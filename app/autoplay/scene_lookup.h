// SceneLookup: the objects the bot and the observer look at every frame, found by name once and
// kept as handles until they are gone, so that a frame does not walk the whole scene again for
// each of them. Soldiers and the fog are looked for again a few times a second.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/fog.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_volumes.h"

namespace lf {

class SceneLookup {
  public:
    explicit SceneLookup(World& world) : world_(world) {}

    // An active object of that name anywhere (World::find), kept while it stays active.
    GameObject* named(std::string_view name) {
        Ref<GameObject>& kept = entry(found_, name);
        GameObject* object = kept.get();
        if (object && object->active_in_hierarchy()) return object;
        object = world_.find(name);
        kept = object ? Ref<GameObject>(*object) : Ref<GameObject>();
        return object;
    }

    // An object under the canvas, shown or not; callers ask whether it is shown.
    GameObject* on_canvas(std::string_view name) {
        Ref<GameObject>& kept = entry(canvas_found_, name);
        if (GameObject* object = kept.get()) return object;
        GameObject* canvas = named("Canvas");
        GameObject* object = canvas ? find_under(*canvas, name) : nullptr;
        kept = object ? Ref<GameObject>(*object) : Ref<GameObject>();
        return object;
    }
    bool shown(std::string_view name) {
        GameObject* object = on_canvas(name);
        return object && object->active_in_hierarchy();
    }
    // An object by its path below the canvas ("Store/Weapons/Rapture"), shown or not, for the
    // menu whose screens reuse names ("Weapons" is a screen, a store panel and a tab).
    GameObject* at(std::string_view path) {
        Ref<GameObject>& kept = entry(path_found_, path);
        if (GameObject* object = kept.get()) return object;
        GameObject* object = named("Canvas");
        for (std::size_t start = 0; object && start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string_view part = path.substr(start, end - start);
            GameObject* child = nullptr;
            for (const auto& owned : object->children()) {
                if (owned->name() == part) {
                    child = owned.get();
                    break;
                }
            }
            object = child;
            start = end + 1;
        }
        kept = object ? Ref<GameObject>(*object) : Ref<GameObject>();
        return object;
    }

    // The first component of type T on `object` (get_component), kept while it is there: the
    // player carries dozens of components, each cast every time otherwise.
    template <class T>
    T* component_on(GameObject& object) {
        Ref<Component>& kept = components_[std::type_index(typeid(T))];
        Component* component = kept.get();
        if (component && &component->game_object() == &object) return static_cast<T*>(component);
        T* found = object.get_component<T>();
        kept = found ? Ref<Component>(*found) : Ref<Component>();
        return found;
    }

    template <class T>
    T* on_canvas_component(std::string_view name) {
        GameObject* object = on_canvas(name);
        return object ? object->get_component<T>() : nullptr;
    }

    // The damage handlers of every soldier (everything but the player), alive or just killed.
    std::vector<shooter::DamageHandler*> soldiers() {
        if (world_.frame_count() >= next_listing_) {
            next_listing_ = world_.frame_count() + 6;
            // A body's colliders are read when its soldier is first listed.
            std::vector<Listed> before = std::move(soldiers_);
            const std::unordered_map<const shooter::DamageHandler*, std::size_t> was =
                std::move(listed_at_);
            soldiers_.clear();
            listed_at_.clear();
            for (auto* handler : world_.find_all<shooter::DamageHandler>()) {
                if (handler->game_object().root().name() == "PlayerController") continue;
                listed_at_[handler] = soldiers_.size();
                if (const auto kept = was.find(handler);
                    kept != was.end() && before[kept->second].handler.get() == handler) {
                    soldiers_.push_back(std::move(before[kept->second]));
                    continue;
                }
                Listed& listed = soldiers_.emplace_back();
                listed.handler = Ref<shooter::DamageHandler>(*handler);
                GameObject& root = handler->game_object().root();
                for (Collider* collider : root.get_components_in_children<Collider>(true))
                    listed.colliders.emplace_back(*collider);
                if (auto* volumes = root.get_component_in_children<shooter::HitVolumes>(true))
                    listed.volumes = Ref<shooter::HitVolumes>(*volumes);
            }
        }
        std::vector<shooter::DamageHandler*> live;
        for (const auto& listed : soldiers_) {
            if (auto* handler = listed.handler.get()) live.push_back(handler);
        }
        return live;
    }

    // The colliders of a listed soldier's whole body on active objects, in hierarchy order (what
    // get_components_in_children<Collider>() on its root finds), kept from its first listing
    // rather than walked every frame.
    const std::vector<Collider*>& colliders_of(const shooter::DamageHandler& soldier) {
        colliders_.clear();
        const auto at = listed_at_.find(&soldier);
        if (at == listed_at_.end() || soldiers_[at->second].handler.get() != &soldier) {
            colliders_ = soldier.game_object().root().get_components_in_children<Collider>();
            return colliders_;
        }
        for (const auto& ref : soldiers_[at->second].colliders) {
            Collider* collider = ref.get();
            if (collider && collider->game_object().active_in_hierarchy())
                colliders_.push_back(collider);
        }
        return colliders_;
    }

    // The hit volumes of a listed soldier's body on an active object (what
    // get_component_in_children<HitVolumes>() on its root finds), kept from its first listing.
    shooter::HitVolumes* hit_volumes_of(const shooter::DamageHandler& soldier) {
        const auto at = listed_at_.find(&soldier);
        if (at == listed_at_.end() || soldiers_[at->second].handler.get() != &soldier)
            return soldier.game_object().root().get_component_in_children<shooter::HitVolumes>();
        shooter::HitVolumes* volumes = soldiers_[at->second].volumes.get();
        return volumes && volumes->game_object().active_in_hierarchy() ? volumes : nullptr;
    }

    // The scene's fog (Fog::current); null without one.
    Fog* fog() {
        if (world_.frame_count() >= next_fog_look_) {
            next_fog_look_ = world_.frame_count() + 6;
            Fog* found = Fog::current(world_);
            fog_ = found ? Ref<Fog>(*found) : Ref<Fog>();
        }
        return fog_.get();
    }

    static GameObject* find_under(GameObject& root, std::string_view name) {
        for (const auto& owned : root.children()) {
            GameObject* child = owned.get();
            if (child->name() == name) return child;
            if (GameObject* found = find_under(*child, name)) return found;
        }
        return nullptr;
    }

  private:
    using Found = std::map<std::string, Ref<GameObject>, std::less<>>;
    // The entry for `name`, made empty the first time (no string is made when it is there).
    static Ref<GameObject>& entry(Found& found, std::string_view name) {
        auto it = found.find(name);
        if (it == found.end()) it = found.emplace(std::string(name), Ref<GameObject>()).first;
        return it->second;
    }

    struct Listed {
        Ref<shooter::DamageHandler> handler;
        std::vector<Ref<Collider>> colliders;
        Ref<shooter::HitVolumes> volumes;
    };

    World& world_;
    Found found_;
    Found canvas_found_;
    Found path_found_;
    std::vector<Listed> soldiers_;
    std::unordered_map<const shooter::DamageHandler*, std::size_t> listed_at_;
    std::vector<Collider*> colliders_;
    std::map<std::type_index, Ref<Component>> components_;
    std::uint64_t next_listing_ = 0;
    Ref<Fog> fog_;
    std::uint64_t next_fog_look_ = 0;
};

}  // namespace lf
