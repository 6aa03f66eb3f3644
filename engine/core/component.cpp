/*
 * Turns changes of activity and of the enabled flag into hook calls, and hands routines and timed
 * calls to the world. sync_state() compares the wanted state with active_enabled_ and acts only on
 * a difference; its hooks run through run_hook(), which keeps the world's hook_depth_ raised
 * meanwhile.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

// Asks for the current world instead of calling world(), which needs an owner that a behaviour
// never added to an object lacks.
Behaviour::~Behaviour() {
    if (World* w = detail::current_world()) {
        w->untrack(*this);
        w->stop_routines(*this);
        w->cancel_calls(*this);
    }
}

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (has_owner()) sync_state();
}

void Behaviour::run_hook(void (Behaviour::*hook)(), const char* name) {
    // A hook that throws is logged like one in update(); the objects around it still change state.
    call_safely(name, [&] { (this->*hook)(); });
}

void Behaviour::report_exception(const char* hook_name, std::exception_ptr error) {
    world().report_failure(hook_name, error);
}

void Behaviour::enter_hook() const {
    ++world().hook_depth_;
}

void Behaviour::leave_hook() const {
    --world().hook_depth_;
}

void Behaviour::sync_state() {
    GameObject& object = game_object();
    // enabled_ is not tested, so a disabled behaviour still wakes. The flag is set first, so a
    // nested sync_state() cannot wake it twice.
    if (object.active_in_hierarchy_ && !awoken_) {
        awoken_ = true;
        run_hook(&Behaviour::awake, "awake");
    }
    // Read again because awake() may have deactivated the object.
    const bool active = object.active_in_hierarchy_;
    // Disabling only the behaviour leaves its routines running.
    if (!active) world().stop_routines(*this);
    const bool want = active && enabled_;
    if (want == active_enabled_) return;
    // Stored before the hook: if on_enable() calls set_enabled(false), the nested call sees true
    // against false and runs on_disable().
    active_enabled_ = want;
    if (want) {
        // Until started_ is set, it waits in the start queue without ticking.
        set_updatable(started_);
        if (!started_) world().queue_start(*this);
        run_hook(&Behaviour::on_enable, "on_enable");
    } else {
        set_updatable(false);
        run_hook(&Behaviour::on_disable, "on_disable");
    }
}

void Behaviour::leave_world() {
    world().stop_routines(*this);
    world().cancel_calls(*this);
    if (!active_enabled_) return;
    active_enabled_ = false;
    set_updatable(false);
    run_hook(&Behaviour::on_disable, "on_disable");
}

void Behaviour::set_updatable(bool updatable) {
    if (updatable_ == updatable) return;
    updatable_ = updatable;
    world().set_ticking(*this, updatable);
}

RoutineId Behaviour::start_routine(Routine routine) {
    return world().start_routine(*this, std::move(routine));
}

void Behaviour::stop_routine(RoutineId id) {
    world().stop_routine(id);
}

void Behaviour::stop_all_routines() {
    world().stop_routines(*this);
}

void Behaviour::schedule(std::string name, double seconds, double interval,
                         std::function<void()> call) {
    world().schedule_call(*this, std::move(name), seconds, interval, std::move(call));
}

bool Behaviour::is_invoking(std::string_view name) const {
    return world().has_scheduled_call(*this, name);
}

bool Behaviour::is_invoking() const {
    return world().has_scheduled_call(*this, {});
}

void Behaviour::cancel_invoke(std::string_view name) {
    world().cancel_calls(*this, name);
}

void Behaviour::cancel_invoke() {
    world().cancel_calls(*this);
}

}  // namespace lf
