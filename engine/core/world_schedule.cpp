// The world's cooperative scheduler: routines (coroutines owned by behaviours) and calls
// scheduled by name, both in scaled game time.
#include <algorithm>

#include "engine/core/world.h"

namespace lf {

namespace detail {

// The deadline is a point in scaled time. Recording the current frame keeps even a zero or
// negative wait from resuming before a later frame.
void wait_seconds(RoutineState& state, double seconds) {
    const World& w = world();
    state.wait = WaitKind::seconds;
    state.until = w.time() + seconds;
    state.since_frame = w.frame_count();
}

void wait_frame(RoutineState& state) {
    state.wait = WaitKind::frame;
    state.since_frame = world().frame_count();
}

// Holding the load by shared pointer keeps its state readable after the world has dropped its own
// entry. finish_loads marks a load done on failure too, so the waiter also resumes then.
void wait_scene_load(RoutineState& state, std::shared_ptr<const SceneLoad> load) {
    state.wait = WaitKind::scene_load;
    state.load = std::move(load);
    state.since_frame = world().frame_count();
}

}  // namespace detail

// ---- routines ----

RoutineId World::start_routine(Behaviour& owner, Routine routine) {
    // Tests the object's activity, not whether the behaviour itself is enabled. Ids begin at 1, so
    // 0 means nothing was started.
    if (!owner.game_object().active_in_hierarchy()) {
        log_.error("Coroutine couldn't be started because the game object '" +
                   owner.game_object().name() + "' is inactive!");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->state.id = next_routine_++;
    entry->owner = owner.handle();
    // From here the entry owns the coroutine frame, and its destructor destroys it unless
    // stop_routine has done so already.
    entry->root = routine.release();
    if (!entry->root) return 0;
    entry->root.promise().state = &entry->state;
    entry->state.resume_at = entry->root;
    // The routine may start others in its first stretch and make routines_ reallocate. The entry
    // sits behind a unique_ptr, so this reference and the state pointer in the promise stay valid.
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    const RoutineId id = ref.state.id;
    // Runs up to the first suspension before returning, so the id may belong to a routine that has
    // already finished.
    resume(ref);
    return id;
}

void World::resume(RoutineEntry& entry) {
    entry.running = true;
    // The last wait is cleared first. A routine that suspends without setting a new one stays at
    // none and is never due.
    entry.state.wait = detail::WaitKind::none;
    entry.state.load.reset();
    entry.state.resume_at.resume();
    entry.running = false;
    if (entry.root.done()) {
        if (auto error = entry.root.promise().error) report_failure("routine", error);
        entry.finished = true;
    }
}

void World::resume_routines() {
    // Routines started during this pass are appended past n and have already had their first
    // stretch. Indexing copes with the vector growing.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || e.state.since_frame >= frame_) continue;
        bool due = false;
        switch (e.state.wait) {
            case detail::WaitKind::seconds:
                // With until at 1.5, a summed time of 1.4999999995 already counts as reached.
                due = time_ + time_epsilon >= e.state.until;
                break;
            case detail::WaitKind::frame:
                due = true;
                break;
            case detail::WaitKind::scene_load:
                due = e.state.load && e.state.load->done();
                break;
            case detail::WaitKind::none:
                break;
        }
        if (due) resume(e);
    }
    std::erase_if(routines_, [](const auto& e) { return e->finished; });
}

// The entry is only marked here and stays in the list until resume_routines sweeps it, so a
// routine can stop others in mid-pass without shifting indices.
void World::stop_routine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->state.id != id || e->finished) continue;
        e->finished = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
}

void World::stop_routines(const Behaviour& owner) {
    for (auto& e : routines_) {
        if (e->owner == owner.handle() && !e->finished) stop_routine(e->state.id);
    }
}

bool World::routine_running(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& e) { return e->state.id == id && !e->finished; });
}

std::size_t World::routine_count() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& e) { return !e->finished; }));
}

// ---- scheduled calls ----

void World::schedule_call(Behaviour& owner, std::string name, double delay, double interval,
                          std::function<void()> call) {
    // A negative delay counts as zero, and the call still waits for a later frame. At time 2.0 a
    // delay of 0.5 gives a due time of 2.5.
    calls_.push_back({owner.handle(), std::move(name), time_ + std::max(0.0, delay), interval,
                      frame_, next_call_order_++, std::move(call)});
}

// An empty name asks whether the owner has any call at all; in cancel_calls it matches only calls
// whose name is empty.
bool World::has_scheduled_call(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) {
        return c.owner == owner.handle() && (name.empty() || c.name == name);
    });
}

void World::cancel_calls(const Behaviour& owner, std::string_view name) {
    std::erase_if(calls_, [&](const ScheduledCall& c) {
        return c.owner == owner.handle() && c.name == name;
    });
}

void World::cancel_calls(const Behaviour& owner) {
    std::erase_if(calls_, [&](const ScheduledCall& c) { return c.owner == owner.handle(); });
}

std::vector<std::string> World::scheduled_calls(const Behaviour& owner) const {
    std::vector<const ScheduledCall*> mine;
    for (const auto& c : calls_) {
        if (c.owner == owner.handle()) mine.push_back(&c);
    }
    // Calls due at the same time keep the order they were scheduled in.
    std::stable_sort(mine.begin(), mine.end(), [](const ScheduledCall* a, const ScheduledCall* b) {
        return a->due < b->due;
    });
    std::vector<std::string> names;
    for (const auto* c : mine) names.push_back(c->name);
    return names;
}

void World::run_scheduled_calls() {
    // Due calls are noted by time and order number, not by position, because a running call may
    // add or cancel others. Equal times run in scheduling order.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& c : calls_) {
        if (c.since_frame < frame_ && c.due <= time_ + time_epsilon)
            due.emplace_back(c.due, c.order);
    }
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t order = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [&](const ScheduledCall& c) { return c.order == order; });
        if (it == calls_.end()) continue;  // cancelled by an earlier call
        // Copied because the entry may be erased below, or by the call itself while it runs.
        std::function<void()> call = it->call;
        const bool alive = resolve(it->owner) != nullptr;
        if (it->interval > 0.0 && alive) {
            // Steps from the old due time, not from now, so the rhythm does not drift. With due
            // 1.0, interval 0.5 and time 2.1, it runs once now and is next due at 1.5, catching up
            // by one run per frame.
            it->due += it->interval;
        } else {
            calls_.erase(it);
        }
        if (!alive) continue;
        try {
            call();
        } catch (...) {
            report_failure("scheduled call", std::current_exception());
        }
    }
}

}  // namespace lf
