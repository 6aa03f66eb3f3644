/*
 * Owns the object tree, resolves handles to live objects and advances everything by one frame per
 * step(). A frame runs starts, fixed steps, updates, routines, scheduled calls, destroys and loads
 * in that order, so objects destroyed during update() still exist until the later destroy phase.
 * New trees are linked in by attach() before adopt() lets their behaviours react. Starts, messages
 * and queued destroys keep handles instead of pointers, because a hook may remove the target
 * before its turn. Exceptions from start, message and pass hooks are logged, and the remaining
 * ones still run.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/store/prefs.h"

namespace lf {

// Worlds form a chain through previous_: a new one becomes current, and when it ends the one
// before it takes over again.
World* World::current_ = nullptr;
// Incremented before use, so the first world has serial 1. Each handle carries the serial, which
// stops it from resolving in another world where index and generation happen to agree.
std::uint32_t World::next_serial_ = 0;

// Without a running world the answer is null, so a Ref that outlives its world simply counts as
// dead; world() throws in the same situation.
Object* resolve_handle(Handle handle) {
    World* w = World::current_;
    return w ? w->resolve(handle) : nullptr;
}

// Registers with the current world, so a world must be running before any object is constructed.
Object::Object() : handle_(world().register_object(*this)) {}

Object::~Object() {
    // By now there may be no world, or a different one may be current; release_object() ignores a
    // handle with a foreign serial.
    if (World* w = World::current_) w->release_object(handle_);
}

namespace {

// The cosmetic stream's seed: the world's, mixed so that the two streams never run in step.
std::uint64_t cosmetic_seed(std::uint64_t seed) {
    return seed ^ 0x9E3779B97F4A7C15ull;
}

}  // namespace

World::World(std::uint64_t seed)
    : serial_(++next_serial_),
      previous_(current_),
      random_(seed),
      cosmetic_random_(cosmetic_seed(seed)) {
    current_ = this;
    prefs_ = std::make_unique<Prefs>(Prefs::open(":memory:"));
}

// Reseeds both streams together, so one seed fixes the whole pair just as in the constructor.
void World::seed_random(std::uint64_t seed) {
    random_.seed(seed);
    cosmetic_random_.seed(cosmetic_seed(seed));
}

World::~World() {
    // A world replaced by assignment dies after its successor was made: the successor stays
    // current and, when it ends in turn, must not fall back to this one.
    World* const after = current_ == this ? previous_ : current_;
    for (World* w = after; w; w = w->previous_) {
        if (w->previous_ == this) {
            w->previous_ = previous_;
            break;
        }
    }
    // Teardown runs no lifecycle hooks: routines and calls go first, then every object. The
    // objects release their slots here, so this world is current while they go.
    current_ = this;
    calls_.clear();
    routines_.clear();
    loads_.clear();
    lists_.clear();
    // Outdates the results kept by find(), which point into the tree that goes next.
    ++tree_changes_;
    roots_.clear();
    services_.clear();
    current_ = after;
}

World& world() {
    if (!World::current_) throw std::logic_error("no world is running");
    return *World::current_;
}

World* detail::current_world() {
    return World::current_;
}

detail::HookScope::HookScope(World& world) : world_(world) {
    // A count rather than a flag, so scopes can nest and an inner one ending leaves the outer in
    // force.
    ++world_.hook_depth_;
}

detail::HookScope::~HookScope() {
    --world_.hook_depth_;
}

// step() uses prefs_ without a null test, so the replacement must not be null.
void World::set_prefs(std::unique_ptr<Prefs> prefs) {
    prefs_ = std::move(prefs);
}

// ---- object slots ----

Handle World::register_object(Object& object) {
    std::uint32_t index = 0;
    if (!free_slots_.empty()) {
        // A freed slot is used again before the table grows. Its generation was already raised on
        // release, so the new handle differs from those given out for the former object.
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = &object;
    return Handle{index, slots_[index].generation, serial_};
}

void World::release_object(const Handle& handle) {
    if (handle.world != serial_ || handle.index == 0 || handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    // A handle that was already released stops here, so a slot cannot enter the free list twice.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // This is what kills old handles: after slot 7 goes from generation 3 to 4, a handle holding 7
    // and 3 no longer resolves, even once the slot has a new object.
    ++slot.generation;
    free_slots_.push_back(handle.index);
}

Object* World::resolve(const Handle& handle) const {
    if (handle.world != serial_ || handle.index == 0 || handle.index >= slots_.size())
        return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

// ---- objects ----

GameObject& World::create_object(std::string name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(*this, std::move(name)), parent);
}

// Links the tree in but syncs no behaviour; those whose activation is affected are gathered in
// touched for the caller. Parent and ownership must be set before the activation refresh.
GameObject& World::attach(std::unique_ptr<GameObject> root, GameObject* parent,
                          std::vector<Behaviour*>& touched) {
    GameObject& object = *root;
    object.parent_ = parent;
    ++tree_changes_;
    if (parent) {
        parent->children_.push_back(std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
    object.set_attached(parent ? parent->attached_ : true);
    if (object.attached_) lists_.add(object, ends_hierarchy(object));
    object.refresh_activation(touched);
    return object;
}

// True when the object and each of its ancestors is the last among its siblings. With a last root
// A holding B and C, C passes and B fails. Children of the object itself are not looked at, so
// component_added() tests for them separately.
bool World::ends_hierarchy(const GameObject& object) const {
    for (const GameObject* o = &object;; o = o->parent_) {
        const auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
        if (siblings.empty() || siblings.back().get() != o) return false;
        if (!o->parent_) return true;
    }
}

void World::component_added(Component& component) {
    const GameObject& object = component.game_object();
    lists_.add(component, object.children_.empty() && ends_hierarchy(object));
}

GameObject& World::adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
    std::vector<Behaviour*> touched;
    GameObject& object = attach(std::move(root), parent, touched);
    // Synced only after the whole tree is linked and its activation refreshed, so no behaviour
    // reacts inside a half-attached tree.
    for (Behaviour* b : touched) b->sync_state();
    return object;
}

void World::note_template_error(const std::string& error) {
    // Kept once each: a spawner that keeps failing would otherwise grow the list every frame.
    if (std::find(template_errors_.begin(), template_errors_.end(), error) ==
        template_errors_.end())
        template_errors_.push_back(error);
}

// Returns a tree that is not yet attached, or null after logging and noting the reason. A template
// must build without errors and have exactly one root; anything else it built is discarded. A root
// named Door comes back as Door(Clone).
std::unique_ptr<GameObject> World::build_clone(std::string_view template_name) {
    const auto failed = [&](const std::string& error) {
        log_.error(error);
        note_template_error(error);
    };
    if (!scenes_) {
        failed("no scene source to build template " + std::string(template_name));
        return nullptr;
    }
    SceneSource::Built built = scenes_->build_template(*this, template_name);
    if (!built.errors.empty() || built.roots.size() != 1) {
        for (const auto& e : built.errors) failed(e);
        if (built.errors.empty()) {
            failed("template " + std::string(template_name) + ": expected one root object, got " +
                   std::to_string(built.roots.size()));
        }
        return nullptr;
    }
    std::unique_ptr<GameObject> root = std::move(built.roots.front());
    root->set_name(root->name() + "(Clone)");
    return root;
}

GameObject* World::instantiate(std::string_view template_name, GameObject* parent) {
    return instantiate_at(template_name, nullptr, parent);
}

GameObject* World::instantiate(std::string_view template_name, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    const Pose pose{position, rotation};
    return instantiate_at(template_name, &pose, parent);
}

GameObject* World::instantiate_at(std::string_view template_name, const Pose* pose,
                                  GameObject* parent) {
    // An instance whose awake() creates its own template again would recurse until the stack
    // ran out.
    if (instantiate_depth_ >= max_instantiate_depth) {
        const std::string error = "template " + std::string(template_name) +
                                  ": instances created inside each other more than " +
                                  std::to_string(max_instantiate_depth) +
                                  " deep; does the template create itself?";
        log_.error(error);
        note_template_error(error);
        return nullptr;
    }
    auto root = build_clone(template_name);
    if (!root) return nullptr;
    // Without a pose the template's own local position and rotation stay. The given pose is in
    // world space and is converted for the parent: under an unrotated, unscaled parent at
    // (10,0,0), world (12,0,0) becomes local (2,0,0).
    if (pose) {
        // Placed before it wakes, so awake() already sees its pose.
        Transform& t = root->transform();
        t.local_position =
            parent ? parent->transform().inverse_transform_point(pose->position) : pose->position;
        t.local_rotation =
            parent ? glm::inverse(parent->transform().rotation()) * pose->rotation : pose->rotation;
    }
    ++instantiate_depth_;
    // Lowers the depth however adopt() ends, including by an exception; otherwise failed instances
    // would use up the limit for good.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{instantiate_depth_};
    return &adopt(std::move(root), parent);
}

// Only queues the removal, which run_destroys() carries out. With no delay the object is marked
// pending at once, and a negative delay counts as zero. Queuing the same object twice is harmless,
// as the second handle no longer resolves.
void World::destroy(GameObject& object, double delay) {
    if (delay <= 0.0) object.destroy_pending_ = true;
    destroys_.push_back({object.handle(), time_ + std::max(0.0, delay)});
}

void World::destroy(Component& component, double delay) {
    destroys_.push_back({component.handle(), time_ + std::max(0.0, delay)});
}

void World::keep_across_loads(GameObject& object) {
    // The mark goes on the root, so asking for a child keeps its whole tree.
    object.root().survives_loads_ = true;
}

namespace {

// Depth first, an object before its children and its subtree before the next sibling, so the first
// active match in tree order wins.
GameObject* find_by_name(const std::vector<std::unique_ptr<GameObject>>& list,
                         std::string_view name) {
    for (const auto& o : list) {
        if (o->active_in_hierarchy() && o->name() == name) return o.get();
        if (GameObject* found = find_by_name(o->children(), name)) return found;
    }
    return nullptr;
}

// Matches one path segment per level: Canvas/Panel/Ok compares Canvas here and passes Panel/Ok
// down. When siblings share a name, each is tried until one of them contains the rest of the path.
GameObject* find_by_path(const std::vector<std::unique_ptr<GameObject>>& list,
                         std::string_view path, bool include_inactive) {
    const auto cut = path.find('/');
    const std::string_view head = path.substr(0, cut);
    for (const auto& o : list) {
        if (o->name() != head || (!include_inactive && !o->active_in_hierarchy())) continue;
        if (cut == std::string_view::npos) return o.get();
        if (GameObject* found =
                find_by_path(o->children(), path.substr(cut + 1), include_inactive)) {
            return found;
        }
    }
    return nullptr;
}

void visit_all(const std::vector<std::unique_ptr<GameObject>>& list,
               const std::function<void(GameObject&)>& visit) {
    // Indexing, unlike iterators, survives a visitor that appends to this list. The visitor must
    // not remove the object it is given, whose children are read afterwards.
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject& o = *list[i];
        visit(o);
        visit_all(o.children(), visit);
    }
}

}  // namespace

GameObject* World::find(std::string_view name) const {
    const LookupTimer timer(lookup_time_);
    // A result is kept until tree_changes_ moves on, and a miss is kept as well, so repeated
    // searches for an absent name stay cheap too.
    auto kept = found_by_name_.find(name);
    if (kept != found_by_name_.end() && kept->second.tree_changes == tree_changes_)
        return kept->second.object;
    GameObject* found = nullptr;
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name;
        // The name contains a slash here, so it is not empty and front() is valid.
        if (path.front() == '/') path.remove_prefix(1);
        found = find_by_path(roots_, path, false);
    } else {
        found = find_by_name(roots_, name);
    }
    if (kept == found_by_name_.end())
        kept = found_by_name_.emplace(std::string(name), FoundByName{}).first;
    kept->second = {found, tree_changes_};
    return found;
}

GameObject* World::find_path(std::string_view path, bool include_inactive) const {
    const LookupTimer timer(lookup_time_);
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return find_by_path(roots_, path, include_inactive);
}

GameObject* World::find_with_tag(std::string_view tag) const {
    const LookupTimer timer(lookup_time_);
    GameObject* found = nullptr;
    visit_all(roots_, [&](GameObject& o) {
        // visit_all() cannot stop early, so the test on found keeps the first match while the rest
        // of the tree is still walked.
        if (!found && o.active_in_hierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    const LookupTimer timer(lookup_time_);
    std::vector<GameObject*> found;
    visit_all(roots_, [&](GameObject& o) {
        if (o.active_in_hierarchy() && o.tag() == tag) found.push_back(&o);
    });
    return found;
}

void World::each_object(const std::function<void(GameObject&)>& visit) const {
    visit_all(roots_, visit);
}

// Offers the message to every component of this object, not to its children. An inactive object
// receives nothing, and a component whose operation cannot take the argument is passed over like
// one without the operation.
bool World::send_message(GameObject& object, std::string_view name, const Value& arg,
                         bool require_receiver) {
    bool received = false;
    if (object.active_in_hierarchy()) {
        // An operation may add or destroy components, so the loop runs over copied handles and
        // resolves each one just before its call.
        std::vector<Handle> targets;
        for (const auto& c : object.components()) targets.push_back(c->handle());
        for (const Handle& h : targets) {
            auto* component = static_cast<Component*>(resolve(h));
            if (!component) continue;
            const TypeInfo* info = types_.type_of(*component);
            const Operation* op = info ? info->find_operation(name) : nullptr;
            if (!op) continue;
            auto converted = coerce(arg, op->parameter);
            if (!converted) continue;
            // Set before the call, so an operation that throws still counts as a receiver.
            received = true;
            try {
                op->call(component, *converted);
            } catch (...) {
                report_failure(name, std::current_exception());
            }
        }
    }
    if (!received && require_receiver)
        log_.error("SendMessage " + std::string(name) + " has no receiver!");
    return received;
}

// ---- behaviours ----

void World::track(Behaviour& b) {
    b.order_ = next_order_++;
}

void World::untrack(Behaviour& b) {
    // Must come before passes_ is cleared, since set_ticking() reads those bits to know which
    // lists to leave.
    if (b.updatable_) set_ticking(b, false);
    b.passes_ = 0;
}

void World::set_ticking(Behaviour& b, bool ticking) {
    const auto apply = [&](std::uint8_t bit, TickList& list, std::uint32_t Behaviour::*slot) {
        if (!(b.passes_ & bit)) return;
        if (ticking) {
            list.join(b, slot);
        } else {
            list.leave(b, slot);
        }
    };
    apply(pass_update, updaters_, &Behaviour::update_slot_);
    apply(pass_fixed_update, fixed_updaters_, &Behaviour::fixed_slot_);
    apply(pass_overlay, overlays_, &Behaviour::overlay_slot_);
}

void World::TickList::join(Behaviour& b, std::uint32_t Behaviour::*slot) {
    // Mostly the newest behaviour starts; one enabled again lands out of order until tidied.
    if (b.order_ < last_order) unsorted = true;
    last_order = std::max(last_order, b.order_);
    b.*slot = static_cast<std::uint32_t>(entries.size());
    entries.push_back(&b);
}

void World::TickList::leave(Behaviour& b, std::uint32_t Behaviour::*slot) {
    const std::uint32_t at = b.*slot;
    // The slot counts only if the entry there is this behaviour, so leaving without being listed
    // does nothing. The entry is nulled, not erased, because a running pass goes by index and
    // would otherwise skip a neighbour.
    if (at < entries.size() && entries[at] == &b) {
        entries[at] = nullptr;
        has_gaps = true;
    }
}

void World::TickList::tidy(std::uint32_t Behaviour::*slot) {
    if (!has_gaps && !unsorted) return;
    // Gaps go before the sort, whose comparison dereferences every entry.
    if (has_gaps) std::erase(entries, nullptr);
    if (unsorted) {
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const Behaviour* a, const Behaviour* z) { return a->order_ < z->order_; });
    }
    // Erasing and sorting move entries, so each behaviour gets its new index; leave() would miss
    // it with the old one.
    for (std::size_t k = 0; k < entries.size(); ++k)
        entries[k]->*slot = static_cast<std::uint32_t>(k);
    has_gaps = unsorted = false;
}

void World::queue_start(Behaviour& b) {
    pending_starts_.push_back(b.handle());
}

// start() may create behaviours that queue themselves, so each round takes the present queue and
// the loop goes on until none is left. Entries that are gone, already started or not active and
// enabled are dropped.
void World::run_starts() {
    while (!pending_starts_.empty()) {
        std::vector<Handle> due;
        due.swap(pending_starts_);
        for (const Handle& h : due) {
            auto* b = static_cast<Behaviour*>(resolve(h));
            if (!b || b->started_ || !b->active_enabled_) continue;
            // Set before the hook, so a start() that throws is not repeated; the behaviour still
            // ticks.
            b->started_ = true;
            b->set_updatable(true);
            try {
                b->start();
            } catch (...) {
                report_failure("start", std::current_exception());
            }
        }
    }
}

template <class Hook>
void World::run_pass(TickList& list, std::uint32_t Behaviour::*slot, const char* hook_name,
                     Hook hook) {
    list.tidy(slot);
    // Only ticking behaviours are on the list; one that stops during the pass leaves a gap.
    std::vector<Behaviour*>& entries = list.entries;
    // The count is fixed up front, so behaviours that join during the pass wait for the next one.
    const std::size_t n = entries.size();
    std::size_t i = 0;
    // An exception leaves the inner loop with i at the failing entry; stepping past it lets the
    // pass go on with the next behaviour.
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (Behaviour* b = entries[i]) hook(b);
            }
        } catch (...) {
            report_failure(hook_name, std::current_exception());
            ++i;
        }
    }
}

// step() does not run this pass; it is for the caller to invoke.
void World::run_overlay() {
    run_pass(overlays_, &Behaviour::overlay_slot_, "on_overlay",
             [](Behaviour* b) { b->on_overlay(); });
}

void World::report_failure(std::string_view where, std::exception_ptr error) {
    std::string what;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    log_.error("exception in " + std::string(where) + ": " + what);
}

// ---- the frame ----

void World::step(double real_seconds) {
    const detail::HookScope in_frame(*this);
    prefs_->begin_frame();
    ++frame_;
    unscaled_delta_ = real_seconds;
    unscaled_time_ += real_seconds;
    // Only game time is scaled: at scale 0.5, a real 0.1 seconds moves time_ by 0.05, while
    // unscaled_time_ and the platform clock move by 0.1.
    delta_time_ = real_seconds * time_scale_;
    time_ += delta_time_;
    platform_.clock.advance(real_seconds);

    run_starts();
    if (time_scale_ > 0.0f) {
        // Runs as many fixed steps as game time has room for, possibly none or several; the
        // remainder carries over to later frames. The epsilon admits a step that rounding would
        // otherwise put just out of reach.
        while (fixed_time() + fixed_step <= time_ + time_epsilon) {
            ++fixed_steps_;
            in_fixed_step_ = true;
            run_pass(fixed_updaters_, &Behaviour::fixed_slot_, "fixed_update",
                     [](Behaviour* b) { b->fixed_update(); });
            run_hooks(physics_steps_);
            in_fixed_step_ = false;
            // Behaviours queued during a fixed step start before the next one.
            run_starts();
        }
    }
    run_starts();
    run_hooks(before_update_);
    run_pass(updaters_, &Behaviour::update_slot_, "update", [](Behaviour* b) { b->update(); });
    resume_routines();
    run_scheduled_calls();
    run_destroys();
    finish_loads();
    try {
        // If the commit throws, the checkpoint is skipped and stays due for a later frame.
        prefs_->commit();
        // After the commit: a loading or paused frame can take the checkpoint's time.
        if (checkpoint_due_) {
            checkpoint_due_ = false;
            prefs_->checkpoint();
        }
    } catch (const std::exception& e) {
        // The writes stay queued; the next frame tries again.
        log_.error(e.what());
    }
    run_hooks(frame_end_);
}

void World::set_time_scale(float scale) {
    const float next = scale < 0.0f ? 0.0f : scale;
    // Only the change from running to paused asks for a checkpoint; setting zero again does not.
    if (next == 0.0f && time_scale_ > 0.0f) checkpoint_due_ = true;
    time_scale_ = next;
}

// ---- destruction ----

void World::run_destroys() {
    // Hooks may destroy more objects; those due now go in the same frame.
    while (true) {
        std::vector<Handle> due;
        // Moves due entries behind the others, both groups keeping their order. At time 5, entries
        // due at 4.9, 6 and 5 leave 6 in the queue and destroy the other two in that order.
        auto split = std::stable_partition(
            destroys_.begin(), destroys_.end(),
            [&](const PendingDestroy& d) { return d.due > time_ + time_epsilon; });
        // Copied out before any hook runs, since hooks may append to destroys_.
        for (auto it = split; it != destroys_.end(); ++it) due.push_back(it->target);
        destroys_.erase(split, destroys_.end());
        if (due.empty()) break;
        for (const Handle& h : due) {
            Object* target = resolve(h);
            // A target that is already gone resolves to null, fails both casts and is skipped, for
            // instance a child that went with its parent.
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                destroy_now(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                destroy_component_now(*component);
            }
        }
    }
}

// Works on the whole subtree, parents before children. All behaviours leave the world before the
// first on_destroy, and the memory goes last, so these hooks can still reach the objects being
// removed. The gathered pointers hold meanwhile because destroy() only queues.
void World::destroy_now(GameObject& object) {
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (const auto& child : o.children()) collect(*child);
    };
    collect(object);

    std::vector<Behaviour*> behaviours;
    for (GameObject* o : subtree) {
        o->destroy_pending_ = true;
        for (const auto& c : o->components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        }
    }
    for (Behaviour* b : behaviours) b->leave_world();
    for (Behaviour* b : behaviours) {
        // A behaviour that never awoke gets no on_destroy either.
        if (b->awoken_) b->run_hook(&Behaviour::on_destroy, "on_destroy");
    }
    // Takes ownership out of the tree; the end of this scope deletes the object with its children,
    // and their handles stop resolving.
    std::unique_ptr<GameObject> owned = object.detach();
}

void World::destroy_component_now(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->leave_world();
        if (b->awoken_) b->run_hook(&Behaviour::on_destroy, "on_destroy");
    }
    // Must be last, as the component is still used above; the same order as in destroy_now().
    component.game_object().remove_component(component);
}

}  // namespace lf
