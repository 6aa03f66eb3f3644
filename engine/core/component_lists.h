// ComponentLists: the world's components by type, so that finding every component of a type
// costs what it returns instead of a dynamic_cast over the whole scene. A type's list is made
// from the scene on its first query and kept from then on: components join as their objects
// enter the running world (or are added to one in it) and leave as they are removed, in
// hierarchy order. An object put anywhere but at the end of that order marks the lists it
// joined; such a list is rebuilt from the scene on its next query.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lf {

class Component;
class GameObject;

class ComponentLists {
  public:
    using Match = bool (*)(const Component&);

    template <class T>
    static bool matches(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }

    // The components `match` recognises among `roots` and their trees, inactive ones included.
    const std::vector<Component*>& of(std::type_index type, Match match,
                                      const std::vector<std::unique_ptr<GameObject>>& roots);
    // `tree` joined the running world; `at_end`: it is last in hierarchy order.
    void add(const GameObject& tree, bool at_end);
    void add(Component& component, bool at_end);
    // Before `tree` leaves the running world (destroyed, or moved elsewhere).
    void remove(const GameObject& tree);
    void remove(const Component& component);
    void clear() { lists_.clear(); }

  private:
    struct List {
        Match match = nullptr;
        std::vector<Component*> members;
        bool ordered = true;
    };

    void add_all(const std::vector<Component*>& components, bool at_end);
    void remove_all(std::vector<const Component*> components);

    std::unordered_map<std::type_index, List> lists_;
};

}  // namespace lf
