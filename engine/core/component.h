// Component and Behaviour: what hangs on a GameObject, and the lifecycle the world drives.
// Order of hooks for one behaviour (each pass runs in creation order, which is hierarchy order
// for a loaded scene):
// clang-format off
//   constructor     field defaults
//   awake()         once, when its object is first active in the hierarchy; a scene's objects
//                   are all in place before the first awake() of that scene
//   on_enable()     each time it becomes active-and-enabled
//   start()         once, at the beginning of the first frame in which it is active-and-enabled
//   fixed_update()  each physics step (0.02 s of scaled time; none at time scale 0)
//   update()        each frame
//   on_disable()    each time it stops being active-and-enabled (also before on_destroy)
//   on_destroy()    once, when it is removed, if it was ever awake
// clang-format on
// Routines started by a behaviour stop when it is destroyed or its object becomes inactive.
// Calls scheduled with invoke() run in scaled time while the behaviour exists.
// A hook that throws anything is logged; the frame goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace lf {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
  public:
    Component() = default;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    // Text shown for this component where a label is wanted (scenario checks, the debug console).
    virtual std::optional<std::string> display_text() const { return std::nullopt; }

  protected:
    bool has_owner() const { return owner_ != nullptr; }

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Active in the hierarchy and enabled: the state in which it updates.
    bool is_active_and_enabled() const { return active_enabled_; }

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_click() {}
    virtual void on_overlay() {}

    // Runs a hook, logging an exception it throws the way the frame loop does.
    template <class F>
    void call_safely(const char* hook_name, F&& hook);

    // Starts a routine on this behaviour: it runs at once up to its first wait. Refused (with an
    // error line) when the object is inactive, as a routine there could never resume.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Calls a published operation of this behaviour after `seconds` of scaled time; the call is
    // kept under the operation's published name.
    template <class T>
    void invoke(void (T::*method)(), double seconds);
    template <class T>
    void invoke_repeating(void (T::*method)(), double seconds, double interval);
    bool is_invoking(std::string_view name) const;
    bool is_invoking() const;
    void cancel_invoke(std::string_view name);
    void cancel_invoke();

  private:
    friend class GameObject;
    friend class World;

    void schedule(std::string name, double seconds, double interval, std::function<void()> call);
    void sync_state();
    void run_hook(void (Behaviour::*hook)(), const char* name);
    void report_exception(const char* hook_name, std::exception_ptr error);
    void enter_hook() const;
    void leave_hook() const;
    void set_updatable(bool updatable);
    // On its way out: no more routines or calls, and on_disable if it was enabled.
    void leave_world();

    bool enabled_ = true;
    bool active_enabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool updatable_ = false;
    std::uint8_t passes_ = 0;  // which per-frame lists it is on
    std::uint64_t order_ = 0;  // creation order, the order of every pass
    std::uint32_t update_slot_ = 0;
    std::uint32_t fixed_slot_ = 0;
    std::uint32_t overlay_slot_ = 0;
};

// Which per-frame passes a behaviour type takes part in: only types that declare the hook
// themselves (or inherit it from a class that does) are ticked.
enum PassBits : std::uint8_t { pass_update = 1, pass_fixed_update = 2, pass_overlay = 4 };

template <class T>
constexpr std::uint8_t passes_of() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t bits = 0;
        if (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) bits |= pass_update;
        if (!std::is_same_v<decltype(&T::fixed_update), void (Behaviour::*)()>)
            bits |= pass_fixed_update;
        if (!std::is_same_v<decltype(&T::on_overlay), void (Behaviour::*)()>) bits |= pass_overlay;
        return bits;
    }
}

namespace detail {

template <class M>
struct NameFinder {
    M wanted;
    const char* found = nullptr;
    template <class P>
    void op(const char* name, P candidate) {
        if constexpr (std::is_same_v<P, M>) {
            if (candidate == wanted) found = name;
        }
    }
    template <class P>
    void class_op(const char*, P) {}
};

}  // namespace detail

// Finds the published name of a method through the type's `operations` description.
template <class T, class M>
const char* published_name(M method) {
    detail::NameFinder<M> finder{method};
    T::operations(finder);
    return finder.found;
}

template <class T>
void Behaviour::invoke(void (T::*method)(), double seconds) {
    invoke_repeating(method, seconds, -1.0);
}

template <class T>
void Behaviour::invoke_repeating(void (T::*method)(), double seconds, double interval) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    const char* name = published_name<T>(method);
    if (!name) throw std::logic_error("invoke of a method that its type does not publish");
    // The world checks that this behaviour still exists before it makes the call.
    schedule(name, seconds, interval,
             [self = static_cast<T*>(this), method] { (self->*method)(); });
}

template <class F>
void Behaviour::call_safely(const char* hook_name, F&& hook) {
    struct Leave {
        const Behaviour& self;
        ~Leave() { self.leave_hook(); }
    };
    enter_hook();
    const Leave leave{*this};
    try {
        hook();
    } catch (...) {
        report_exception(hook_name, std::current_exception());
    }
}

}  // namespace lf
