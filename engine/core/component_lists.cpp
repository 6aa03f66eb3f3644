/*
 * Keeps one list for each queried type, built by walking the trees under the roots. add() and
 * remove() flatten what joins or leaves into pointers and apply them to the lists whose match
 * accepts them. The lists own nothing, and removal calls match on the components, so it must come
 * while they are still alive.
 */
#include "engine/core/component_lists.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"

namespace lf {

namespace {

// Visits an object's components before its children's, which gives the hierarchy order.
template <class Visit>
void each_component(const GameObject& tree, const Visit& visit) {
    for (const auto& c : tree.components()) visit(*c);
    for (const auto& child : tree.children()) each_component(*child, visit);
}

}  // namespace

const std::vector<Component*>& ComponentLists::of(
    std::type_index type, Match match, const std::vector<std::unique_ptr<GameObject>>& roots) {
    auto [it, made] = lists_.try_emplace(type);
    List& list = it->second;
    // A new List already has ordered set, so only `made` triggers its first build.
    if (made || !list.ordered) {
        list.match = match;
        list.members.clear();
        for (const auto& root : roots) {
            each_component(*root, [&](Component& c) {
                if (match(c)) list.members.push_back(&c);
            });
        }
        list.ordered = true;
    }
    // This is the cached list itself: a later add() or remove() changes it under a caller still
    // iterating.
    return list.members;
}

void ComponentLists::add(const GameObject& tree, bool at_end) {
    if (lists_.empty()) return;
    std::vector<Component*> joining;
    each_component(tree, [&](Component& c) { joining.push_back(&c); });
    add_all(joining, at_end);
}

void ComponentLists::add(Component& component, bool at_end) {
    if (!lists_.empty()) add_all({&component}, at_end);
}

void ComponentLists::add_all(const std::vector<Component*>& components, bool at_end) {
    for (auto& [type, list] : lists_) {
        for (Component* c : components) {
            if (!list.match(*c)) continue;
            list.members.push_back(c);
            // The component is listed at once, only in the wrong place until of() rebuilds.
            if (!at_end) list.ordered = false;
        }
    }
}

void ComponentLists::remove(const GameObject& tree) {
    if (lists_.empty()) return;
    std::vector<const Component*> leaving;
    each_component(tree, [&](const Component& c) { leaving.push_back(&c); });
    remove_all(std::move(leaving));
}

void ComponentLists::remove(const Component& component) {
    if (!lists_.empty()) remove_all({&component});
}

void ComponentLists::remove_all(std::vector<const Component*> components) {
    // Sorted for the binary search below. Erasing keeps the order of the remaining members, so no
    // rebuild is needed.
    std::sort(components.begin(), components.end());
    for (auto& [type, list] : lists_) {
        const bool touched = std::any_of(components.begin(), components.end(),
                                         [&](const Component* c) { return list.match(*c); });
        if (!touched) continue;
        std::erase_if(list.members, [&](const Component* c) {
            return std::binary_search(components.begin(), components.end(), c);
        });
    }
}

}  // namespace lf
