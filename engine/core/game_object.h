// GameObject: a named node of the scene tree. It owns its components and its children, has a
// tag, a layer and its own active flag; it is active in the hierarchy when it and every
// ancestor are active and it belongs to the running world (not to a scene still being built).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace lf {

class World;

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    GameObject& root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under `parent` (null: to the top level), keeping its world pose.
    void set_parent(GameObject* parent, bool keep_world_pose = true);
    // Appends a child; into a tree of the running world it wakes as World::adopt says.
    GameObject& add_child(std::unique_ptr<GameObject> child);
    // A descendant by relative path "A/B", inactive ones included.
    GameObject* find_child(std::string_view path) const;
    // "Root/A/B" from the top of the hierarchy.
    std::string path() const;

    template <class T, class... Args>
    T& add_component(Args&&... args);
    Component& add_component(std::unique_ptr<Component> component, std::uint8_t passes);

    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool survives_loads() const { return survives_loads_; }
    // Set by destroy() without a delay on this object or an ancestor, until it is gone.
    bool destroy_pending() const;

  private:
    friend class World;
    friend class Behaviour;

    // Recomputes active_in_hierarchy for this subtree; collects behaviours whose state may change.
    void refresh_activation(std::vector<Behaviour*>& touched);
    void set_attached(bool attached);
    std::unique_ptr<GameObject> detach();
    void remove_component(Component& component);

    template <class T>
    void collect_in_children(std::vector<T*>& found, bool include_inactive, bool first_only) const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool attached_ = false;  // part of the running world
    bool survives_loads_ = false;
    bool destroy_pending_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(add_component(std::move(component), passes_of<T>()));
}

template <class T>
T* GameObject::get_component() const {
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    }
    return found;
}

template <class T>
void GameObject::collect_in_children(std::vector<T*>& found, bool include_inactive,
                                     bool first_only) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_) {
        if (auto* match = dynamic_cast<T*>(c.get())) {
            found.push_back(match);
            if (first_only) return;
        }
    }
    for (const auto& child : children_) {
        child->collect_in_children(found, include_inactive, first_only);
        if (first_only && !found.empty()) return;
    }
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    std::vector<T*> found;
    collect_in_children(found, include_inactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> found;
    collect_in_children(found, include_inactive, false);
    return found;
}

}  // namespace lf
