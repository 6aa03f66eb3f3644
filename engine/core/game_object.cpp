/*
 * Keeps the object tree, its ownership and its activity flags in step with the world. An object is
 * owned by its parent's children_ or, at the top level, by the world's roots_; set_parent() takes
 * it out with detach() and gives it to World::adopt(). Changes to names, activity and position in
 * the tree raise tree_changes_.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/world.h"

namespace lf {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components, so nothing outlives what it hangs on.
    children_.clear();
    // Left to member destruction, components_ would go before children_, as it is declared later.
    components_.clear();
}

void GameObject::set_name(std::string name) {
    name_ = std::move(name);
    ++world_.tree_changes_;
}

// Flags of the whole subtree are settled before the first hook runs, so hooks do not see it half
// changed.
void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    std::vector<Behaviour*> touched;
    refresh_activation(touched);
    for (Behaviour* b : touched) b->sync_state();
}

void GameObject::refresh_activation(std::vector<Behaviour*>& touched) {
    const bool now = attached_ && active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    // An unchanged result ends the walk: switching off a child of an inactive parent gives false
    // again and touches no behaviour.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    ++world_.tree_changes_;
    for (const auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) touched.push_back(b);
    }
    for (const auto& child : children_) child->refresh_activation(touched);
}

void GameObject::set_attached(bool attached) {
    attached_ = attached;
    for (const auto& child : children_) child->set_attached(attached);
}

bool GameObject::destroy_pending() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->destroy_pending_) return true;
    }
    return false;
}

GameObject& GameObject::root() {
    GameObject* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

std::unique_ptr<GameObject> GameObject::detach() {
    auto& siblings = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& o) { return o.get() == this; });
    if (it == siblings.end()) return nullptr;
    // Done while the subtree is whole, since the lists walk it to find what leaves.
    if (attached_) world_.lists_.remove(*this);
    ++world_.tree_changes_;
    // Ownership moves out first, or the erase would destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::set_parent(GameObject* parent, bool keep_world_pose) {
    if (parent == parent_) return;
    // Checked before detach(), so a refusal leaves the tree as it was. With A/B/C, moving A under
    // C climbs C, B, A and throws; an object given itself fails at the first step.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this)
            throw std::logic_error("cannot parent " + name_ + " under its own descendant");
    }
    // Read while the old parent still applies.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    std::unique_ptr<GameObject> self = detach();
    if (!self) return;
    world_.adopt(std::move(self), parent);
    if (keep_world_pose) {
        transform_.set_position(position);
        transform_.set_rotation(rotation);
    }
}

GameObject& GameObject::add_child(std::unique_ptr<GameObject> child) {
    // Outside the running world the child is only linked, and no hook runs.
    if (attached_) return world_.adopt(std::move(child), this);
    GameObject& added = *child;
    added.parent_ = this;
    children_.push_back(std::move(child));
    return added;
}

GameObject* GameObject::find_child(std::string_view path) const {
    const auto cut = path.find('/');
    const std::string_view head = path.substr(0, cut);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (cut == std::string_view::npos) return child.get();
        // For "A/B", a first child A without a B does not end the search; a later sibling also
        // named A is tried.
        if (GameObject* found = child->find_child(path.substr(cut + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::add_component(std::unique_ptr<Component> component, std::uint8_t passes) {
    Component& added = *component;
    // Set before the calls below, because a component reaches its object and world through owner_.
    added.owner_ = this;
    components_.push_back(std::move(component));
    if (attached_) world_.component_added(added);
    if (auto* b = dynamic_cast<Behaviour*>(&added)) {
        b->passes_ = passes;
        world_.track(*b);
        // Comes last, as it may run awake() and on_enable() at once, when the behaviour must
        // already be tracked and have its passes.
        if (attached_) b->sync_state();
    }
    return added;
}

void GameObject::remove_component(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) return;
    // Must precede the erase, which destroys the component that the lists still have to match.
    if (attached_) world_.lists_.remove(component);
    components_.erase(it);
}

}  // namespace lf
