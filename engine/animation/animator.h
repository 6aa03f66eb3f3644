// Animator: runs an AnimatorController's state machine for one object (parameters, the base
// layer's current state, transitions, state behaviours); AnimatorLibrary: the world's cache of
// controllers read from assets/animators/NAME.json.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/codec.h"

namespace lf {

// The controllers of one world, by name, each file read once. Errors are kept with the name, so
// every animator that names a bad file reports the same lines.
class AnimatorLibrary final : public WorldService {
  public:
    explicit AnimatorLibrary(World& world) : world_(world) {}

    // The controller of that name; null (and `errors` filled) when it does not load.
    std::shared_ptr<const AnimatorController> find(std::string_view name,
                                                   std::vector<std::string>& errors);
    // Makes a controller known under a name without a file (tests, tools).
    void add(std::string name, std::shared_ptr<const AnimatorController> controller);

  private:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<std::string> errors;
    };

    World& world_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// The name of a controller file, as an Animator field holds it.
struct AnimatorControllerName {
    std::string name;
    bool operator==(const AnimatorControllerName&) const = default;
};

template <>
struct Codec<AnimatorControllerName> {
    // A text naming a controller that loads cleanly; "" for none.
    static void load(AnimatorControllerName& out, const json& in, LoadContext& ctx,
                     const std::string& path);
    static json save(const AnimatorControllerName& v) { return v.name; }
    static std::string inspect(const AnimatorControllerName& v) { return quote(v.name); }
};

// The scene names the controller: { "type": "Animator", "fields": { "controller": "Soldier" } };
// the loader reads and checks that file, so a bad controller fails the scene's load.
// Each frame, in its update(), the animator advances the state's time (scaled time, or real
// time with "unscaled_time") and takes at most one transition; a trigger set earlier in the
// frame is seen in the same frame. A trigger stays set until a transition that tests it is
// taken, or it is reset. Transitions are instant: the current state changes the frame the
// transition is taken. The default state is entered when the animator is first enabled with a
// controller, and the state is kept across disabling. Root motion is a switch only: clips carry
// no motion here.
class Animator : public Behaviour {
  public:
    AnimatorControllerName controller;
    bool apply_root_motion = true;
    float speed = 1.0f;
    bool unscaled_time = false;

    // Replaces the controller: parameters back to false/0, state behaviours made afresh from
    // the controller's data, and the default state entered at once if the animator is enabled.
    void set_controller(std::shared_ptr<const AnimatorController> data);
    const AnimatorController* controller_data() const { return data_.get(); }

    // Unknown names, and names of another kind, are reported once per animator and name.
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;

    // The base layer's current state; "" before a controller's default state is entered.
    std::string_view current_state_name() const;
    bool is_state(std::string_view name) const { return current_ && current_state_name() == name; }
    // How far the current state has played, in lengths of its clip (1.5: once and a half).
    float normalized_time() const;
    // Leaves the current state for `state` at once, whatever the transitions say.
    void play(const std::string& state);

    // Attaches a behaviour to a state of the current controller (until it is replaced).
    template <class T, class... Args>
    T& add_state_behaviour(std::string_view state, Args&&... args);

    void awake() override;
    void on_enable() override;
    void update() override;

    // Published operations take at most one argument; these spell the bool's value in their name.
    void set_bool_true(const std::string& name) { set_bool(name, true); }
    void set_bool_false(const std::string& name) { set_bool(name, false); }

    template <class V>
    static void fields(V& v) {
        v("controller", &Animator::controller);
        v("apply_root_motion", &Animator::apply_root_motion);
        v("speed", &Animator::speed);
        v("unscaled_time", &Animator::unscaled_time);
    }
    template <class V>
    static void operations(V& v) {
        v.op("SetTrigger", &Animator::set_trigger);
        v.op("ResetTrigger", &Animator::reset_trigger);
        v.op("SetBoolTrue", &Animator::set_bool_true);
        v.op("SetBoolFalse", &Animator::set_bool_false);
        v.op("Play", &Animator::play);
    }

  private:
    struct ParameterValue {
        bool flag = false;  // triggers and bools
        int integer = 0;
        float number = 0.0f;
    };

    // The parameter of that name and kind; reports (once) and gives null when there is none.
    ParameterValue* parameter(std::string_view name, ParameterKind kind, const char* use);
    const ParameterValue* parameter(std::string_view name, ParameterKind kind,
                                    const char* use) const;
    void report_once(const std::string& key, const std::string& line) const;
    bool holds(const TransitionCondition& condition) const;
    void take_transition();
    void enter(std::size_t state);
    StateBehaviour& attach(std::string_view state, std::unique_ptr<StateBehaviour> behaviour);

    std::shared_ptr<const AnimatorController> data_;
    std::vector<ParameterValue> values_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    bool in_state_calls_ = false;
    std::optional<std::shared_ptr<const AnimatorController>> pending_controller_;
    std::optional<std::size_t> current_;
    double state_time_ = 0.0;
    mutable std::set<std::string> reported_;
};

template <class T, class... Args>
T& Animator::add_state_behaviour(std::string_view state, Args&&... args) {
    static_assert(std::is_base_of_v<StateBehaviour, T>);
    return static_cast<T&>(attach(state, std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace lf
