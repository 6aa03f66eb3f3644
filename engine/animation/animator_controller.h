// AnimatorController: an animator's state machine as data (parameters, states, transitions, a
// default state, state behaviours by type name), read from assets/animators/NAME.json and
// shared by every Animator that names it. One controller per file, so that the templates of one
// kind of soldier share it instead of each carrying a copy.
//
// File format (every key but "states" and "default_state" optional):
//   { "parameters": { "canFire": "trigger", "canDie": "bool", "ammo": "int", "speed": "float" },
//     "default_state": "Idle",
//     "states": [ { "name": "Idle", "clip": "idle", "speed": 1, "length": 1.5,
//                   "behaviours": [ { "type": "RootMotionOff", "fields": { ... } } ] } ],
//     "transitions": [ { "from": "Idle", "to": "Crouch with auto fire",
//                        "conditions": [ { "parameter": "canCrouchFire" },
//                                        { "parameter": "canDie", "is": false },
//                                        { "parameter": "speed", "greater": 0.1 } ],
//                        "exit_time": 0.9 },
//                      { "from": "Any State", "to": "Death", "to_self": false,
//                        "conditions": [ { "parameter": "canDie", "is": true } ] } ] }
// A trigger condition names only the parameter; a bool condition gives "is"; an int or float
// condition gives "greater" or "less" (an int also "equals" or "not_equals"). "length" is the
// state's clip length in seconds (1 when left out); "exit_time" is a fraction of it: the
// transition waits until the state has played that far. A transition needs a condition or an
// exit time. "Any State" transitions are tried first, then the current state's, in file order;
// one from "Any State" does not re-enter its own target unless "to_self" is true.
// State behaviour fields are plain values: they cannot reference scene objects.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf {

class StateBehaviour;
class TypeRegistry;

enum class ParameterKind { trigger, boolean, integer, number };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::trigger;
};

enum class ConditionTest { trigger_set, is_true, is_false, greater, less, equals, not_equals };

struct TransitionCondition {
    std::size_t parameter = 0;
    ConditionTest test = ConditionTest::trigger_set;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::optional<std::size_t> from;  // none: from any state
    std::size_t to = 0;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exit_time;
    bool to_self = false;
};

struct StateBehaviourData {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    float length = 1.0f;
    std::vector<StateBehaviourData> behaviours;
};

class AnimatorController {
  public:
    static constexpr std::string_view any_state = "Any State";

    // Reads a controller; every problem is appended to `errors` as "FILE: JSON-PATH: what was
    // expected", and null comes back when there was one. State behaviour types are checked
    // against `types` (registered, a StateBehaviour, fields that load).
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& doc,
                                                           const std::string& file,
                                                           const TypeRegistry& types,
                                                           std::vector<std::string>& errors);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    std::size_t default_state() const { return default_state_; }
    const std::string& file() const { return file_; }

    std::optional<std::size_t> find_parameter(std::string_view name) const;
    std::optional<std::size_t> find_state(std::string_view name) const;

  private:
    std::string file_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::size_t default_state_ = 0;
    std::map<std::string, std::size_t, std::less<>> parameter_index_;
    std::map<std::string, std::size_t, std::less<>> state_index_;
};

// A fresh instance of behaviour `index` of state `state`, its fields loaded; null (with errors)
// when the type or its fields do not load.
std::unique_ptr<StateBehaviour> make_state_behaviour(const AnimatorController& controller,
                                                     std::size_t state, std::size_t index,
                                                     const TypeRegistry& types,
                                                     std::vector<std::string>& errors);

}  // namespace lf
