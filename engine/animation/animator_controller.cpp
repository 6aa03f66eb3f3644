/*
 * Turns an animator's JSON description into a controller that holds names as indexes, and builds
 * state behaviours from their stored descriptions. parse() reads parameters, then states, then the
 * default state and the transitions, because the later parts look up names that the earlier ones
 * entered in the index maps. Problems go through Reader into the caller's error list and reading
 * mostly carries on, so one run can report many; at the end any new error makes the result null.
 * make_behaviour serves both parse(), as a trial, and make_state_behaviour, which hands the
 * instance to its caller.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/animation/state_behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/scene/codec.h"
#include "engine/scene/load_context.h"

namespace lf {

namespace {

// Checks JSON values and words the complaints. It keeps references to the file name and the error
// list, so both must outlive it, and its count includes messages that were in the list beforehand.
class Reader {
  public:
    Reader(const std::string& file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {}

    void error(const std::string& path, const std::string& what) {
        errors_.push_back(file_ + ": " + path + ": " + what);
    }
    std::size_t error_count() const { return errors_.size(); }

    // Reports keys of a record that the format does not know.
    void only_keys(const json& in, const std::string& path,
                   std::initializer_list<std::string_view> keys, const char* what) {
        // it.key() throws unless the value is an object, so callers check is_object() first. Each
        // unknown key gets its own message.
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                error(path + "." + it.key(), "unknown key " + quote(it.key()) + " of " + what);
        }
    }

    // Nothing is converted: the number 5 is reported, not read as "5".
    std::optional<std::string> text(const json& in, const std::string& path) {
        if (in.is_string()) return in.get<std::string>();
        error(path, "expected a text, got " + describe_json(in));
        return std::nullopt;
    }

    // A finite number that a float holds, at least `minimum` (exclusive when `above`).
    std::optional<float> number(const json& in, const std::string& path, float minimum,
                                bool above) {
        const auto value = float_of(in);
        // This has to come before the minimum test: NaN compares false with everything and would
        // pass it.
        if (!value || !std::isfinite(*value)) {
            error(path, "expected a number, got " + describe_json(in));
            return std::nullopt;
        }
        // With a minimum of 0, a speed of 0 passes because `above` is false, while a length of 0
        // is refused because it is true.
        if (above ? *value <= minimum : *value < minimum) {
            error(path, std::string("expected a number ") + (above ? "above " : "of at least ") +
                            format_number(minimum) + ", got " + in.dump());
            return std::nullopt;
        }
        return value;
    }

    const std::string& file() const { return file_; }

  private:
    const std::string& file_;
    std::vector<std::string>& errors_;
};

// Maps the spelling used in the file, which differs from the enumerator names: "number" is not
// accepted, "float" is. The caller reports a failed match.
std::optional<ParameterKind> parameter_kind(std::string_view name) {
    if (name == "trigger") return ParameterKind::trigger;
    if (name == "bool") return ParameterKind::boolean;
    if (name == "int") return ParameterKind::integer;
    if (name == "float") return ParameterKind::number;
    return std::nullopt;
}

// A fresh instance of a state behaviour type with its fields loaded; null when either fails.
std::unique_ptr<StateBehaviour> make_behaviour(const StateBehaviourData& described,
                                               const TypeRegistry& types, const std::string& file,
                                               const std::string& path,
                                               std::vector<std::string>& errors) {
    const TypeInfo* info = types.find(described.type);
    if (!info) {
        errors.push_back(file + ": " + path + ".type: unknown component type " +
                         quote(described.type));
        return nullptr;
    }
    // A type that cannot be created leaves this null, and dynamic_cast of null is null, so it ends
    // in the same message as a type of the wrong class.
    std::unique_ptr<Component> made = info->create ? info->create() : nullptr;
    auto* behaviour = dynamic_cast<StateBehaviour*>(made.get());
    if (!behaviour) {
        errors.push_back(file + ": " + path + ".type: " + quote(described.type) +
                         " is not a state behaviour");
        return nullptr;
    }
    // Ownership moves from the Component pointer to the StateBehaviour pointer. Releasing first
    // keeps two unique_ptrs from owning one object; on the failure path above, `made` still owns
    // the instance and destroys it.
    made.release();
    std::unique_ptr<StateBehaviour> owned(behaviour);
    if (info->load_fields) {
        // The context is local to this call, so the errors read from it belong to this behaviour
        // alone and can be copied to the caller's list as they are.
        LoadContext ctx(file, types, nullptr, nullptr);
        info->load_fields(*owned, described.fields, ctx, path + ".fields");
        // Fixups run before the errors are looked at, so a problem they add to the context also
        // fails the behaviour.
        ctx.run_fixups();
        if (!ctx.errors().empty()) {
            const auto& found = ctx.errors();
            errors.insert(errors.end(), found.begin(), found.end());
            return nullptr;
        }
    } else if (!described.fields.empty()) {
        // A type without a field loader accepts only an empty record; otherwise the given fields
        // would be dropped in silence.
        errors.push_back(file + ": " + path + ".fields: " + described.type + " has no fields");
        return nullptr;
    }
    return owned;
}

}  // namespace

// Each call builds a separate instance from the description kept in the shared controller. Neither
// index is checked here, so both must be in range for states() and for that state's behaviours.
std::unique_ptr<StateBehaviour> make_state_behaviour(const AnimatorController& controller,
                                                     std::size_t state, std::size_t index,
                                                     const TypeRegistry& types,
                                                     std::vector<std::string>& errors) {
    const std::string path =
        "states[" + std::to_string(state) + "].behaviours[" + std::to_string(index) + "]";
    return make_behaviour(controller.states()[state].behaviours[index], types, controller.file(),
                          path, errors);
}

// The result is a position in parameters(). The map's std::less<> lets a string_view be looked up
// without building a std::string.
std::optional<std::size_t> AnimatorController::find_parameter(std::string_view name) const {
    auto it = parameter_index_.find(name);
    return it == parameter_index_.end() ? std::nullopt : std::optional(it->second);
}

// The result is a position in states(). A state whose name was refused is not in this map.
std::optional<std::size_t> AnimatorController::find_state(std::string_view name) const {
    auto it = state_index_.find(name);
    return it == state_index_.end() ? std::nullopt : std::optional(it->second);
}

std::shared_ptr<const AnimatorController> AnimatorController::parse(
    const json& doc, const std::string& file, const TypeRegistry& types,
    std::vector<std::string>& errors) {
    Reader r(file, errors);
    // The list may already hold messages from elsewhere, so success means that it did not grow,
    // not that it is empty: 3 before must still be 3 at the end.
    const std::size_t errors_before = r.error_count();
    auto out = std::make_shared<AnimatorController>();
    out->file_ = file;
    if (!doc.is_object()) {
        r.error("$", "expected a controller record, got " + describe_json(doc));
        return nullptr;
    }
    r.only_keys(doc, "$", {"parameters", "default_state", "states", "transitions"}, "a controller");

    if (auto params = doc.find("parameters"); params != doc.end()) {
        if (!params->is_object()) {
            r.error("$.parameters",
                    "expected a record of parameter kinds, got " + describe_json(*params));
        } else {
            // nlohmann::json keeps object keys sorted, so indexes follow the alphabet and not the
            // file. Parameters canFire, canDie, ammo and speed become ammo 0, canDie 1, canFire 2,
            // speed 3.
            for (auto it = params->begin(); it != params->end(); ++it) {
                const std::string path = "$.parameters." + it.key();
                auto kind_name = r.text(*it, path);
                if (!kind_name) continue;
                auto kind = parameter_kind(*kind_name);
                if (!kind) {
                    r.error(path, "expected \"trigger\", \"bool\", \"int\" or \"float\", got " +
                                      quote(*kind_name));
                    continue;
                }
                // The size before push_back is the position that the new parameter gets, so these
                // two lines must keep their order.
                out->parameter_index_[it.key()] = out->parameters_.size();
                out->parameters_.push_back({it.key(), *kind});
            }
        }
    }

    auto states = doc.find("states");
    // Reading goes on after this error, so that the default state and transitions can still report
    // their own problems.
    if (states == doc.end() || !states->is_array() || states->empty()) {
        r.error("$.states", "expected a list of at least one state");
    } else {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& in = (*states)[i];
            const std::string path = "$.states[" + std::to_string(i) + "]";
            if (!in.is_object()) {
                r.error(path, "expected a state record, got " + describe_json(in));
                continue;
            }
            r.only_keys(in, path, {"name", "clip", "speed", "length", "behaviours"}, "a state");
            AnimatorState state;
            // operator[] on a const json must not be given an absent key, which is why reads of
            // optional keys in this function stand behind contains().
            if (!in.contains("name")) {
                r.error(path, "expected a \"name\"");
            } else if (auto name = r.text(in["name"], path + ".name")) {
                // An empty name marks a state as unnamed further down, and "Any State" would be
                // ambiguous in a transition's "from", so neither can be used.
                if (name->empty() || *name == any_state) {
                    r.error(path + ".name", "expected a state name other than " +
                                                quote(name->empty() ? "" : *name));
                } else if (out->state_index_.count(*name)) {
                    // The first state of that name keeps its index entry; this one stays unnamed,
                    // so it cannot overwrite it.
                    r.error(path + ".name", "state " + quote(*name) + " is named twice");
                } else {
                    state.name = *name;
                }
            }
            if (in.contains("clip")) {
                if (auto clip = r.text(in["clip"], path + ".clip")) state.clip = *clip;
            }
            if (in.contains("speed")) {
                if (auto v = r.number(in["speed"], path + ".speed", 0.0f, false)) state.speed = *v;
            }
            // Length has to be above zero, unlike speed, since exit times are fractions of it.
            if (in.contains("length")) {
                if (auto v = r.number(in["length"], path + ".length", 0.0f, true))
                    state.length = *v;
            }
            if (auto list = in.find("behaviours"); list != in.end()) {
                if (!list->is_array()) {
                    r.error(path + ".behaviours", "expected a list, got " + describe_json(*list));
                } else {
                    for (std::size_t b = 0; b < list->size(); ++b) {
                        const json& entry = (*list)[b];
                        const std::string at = path + ".behaviours[" + std::to_string(b) + "]";
                        if (!entry.is_object() || !entry.contains("type")) {
                            r.error(at, "expected a record with a \"type\"");
                            continue;
                        }
                        r.only_keys(entry, at, {"type", "fields"}, "a state behaviour");
                        StateBehaviourData described;
                        auto type = r.text(entry["type"], at + ".type");
                        if (!type) continue;
                        described.type = *type;
                        // Without this key `fields` keeps its default, an empty object, and so
                        // passes the check below.
                        if (entry.contains("fields")) described.fields = entry["fields"];
                        if (!described.fields.is_object()) {
                            r.error(at + ".fields",
                                    "expected a record, got " + describe_json(described.fields));
                            continue;
                        }
                        // A trial build: the instance is destroyed at once and only the
                        // description is kept. A wrong type or field is thus found when the file
                        // is read, not when an animator first needs the behaviour.
                        if (make_behaviour(described, types, file, at, errors))
                            state.behaviours.push_back(std::move(described));
                    }
                }
            }
            // An unnamed state still takes a slot in the list but cannot be looked up. The index
            // is the size before the push, as for parameters.
            if (!state.name.empty()) out->state_index_[state.name] = out->states_.size();
            out->states_.push_back(std::move(state));
        }
    }

    if (!doc.contains("default_state")) {
        r.error("$", "expected a \"default_state\"");
    } else if (out->states_.empty()) {
        // Already reported: without states there is nothing to name.
    } else if (auto name = r.text(doc["default_state"], "$.default_state")) {
        // The optional is tested, not the number in it, so index 0, the first state, counts as
        // found.
        if (auto index = out->find_state(*name)) {
            out->default_state_ = *index;
        } else {
            r.error("$.default_state", "unknown state " + quote(*name));
        }
    }

    if (auto list = doc.find("transitions"); list != doc.end()) {
        if (!list->is_array()) {
            r.error("$.transitions", "expected a list, got " + describe_json(*list));
            return nullptr;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& in = (*list)[i];
            const std::string path = "$.transitions[" + std::to_string(i) + "]";
            if (!in.is_object()) {
                r.error(path, "expected a transition record, got " + describe_json(in));
                continue;
            }
            r.only_keys(in, path, {"from", "to", "conditions", "exit_time", "to_self"},
                        "a transition");
            AnimatorTransition t;
            // Covers this transition only: it keeps a half-read one out of the list and holds back
            // the "conditions or an exit time" message when a problem has already been noted.
            bool ok = true;
            // An empty result means either "Any State" or a failure; `ok` tells them apart, so it
            // must be cleared on each failing path.
            auto state_at = [&](const char* key, bool allow_any) -> std::optional<std::size_t> {
                if (!in.contains(key)) {
                    r.error(path, std::string("expected a \"") + key + "\"");
                    ok = false;
                    return std::nullopt;
                }
                auto name = r.text(in[key], path + "." + key);
                if (!name) {
                    ok = false;
                    return std::nullopt;
                }
                // Only "from" may use this name. As a "to" it goes on to the lookup, which fails
                // because no state can be called that.
                if (allow_any && *name == any_state) return std::nullopt;
                auto index = out->find_state(*name);
                if (!index) {
                    r.error(path + "." + key, "unknown state " + quote(*name));
                    ok = false;
                }
                return index;
            };
            t.from = state_at("from", true);
            if (auto to = state_at("to", false)) t.to = *to;
            // Zero is allowed and no upper bound is checked. With a state length of 1.5 s, an exit
            // time of 0.9 stands for 1.35 s.
            if (in.contains("exit_time")) {
                t.exit_time = r.number(in["exit_time"], path + ".exit_time", 0.0f, false);
                ok = ok && t.exit_time.has_value();
            }
            if (in.contains("to_self")) {
                if (in["to_self"].is_boolean()) {
                    t.to_self = in["to_self"].get<bool>();
                } else {
                    r.error(path + ".to_self",
                            "expected true or false, got " + describe_json(in["to_self"]));
                }
            }
            if (auto conds = in.find("conditions"); conds != in.end()) {
                if (!conds->is_array()) {
                    r.error(path + ".conditions", "expected a list, got " + describe_json(*conds));
                    continue;
                }
                for (std::size_t c = 0; c < conds->size(); ++c) {
                    const json& cond = (*conds)[c];
                    const std::string at = path + ".conditions[" + std::to_string(c) + "]";
                    if (!cond.is_object() || !cond.contains("parameter")) {
                        r.error(at, "expected a record with a \"parameter\"");
                        ok = false;
                        continue;
                    }
                    r.only_keys(cond, at,
                                {"parameter", "is", "greater", "less", "equals", "not_equals"},
                                "a condition");
                    auto name = r.text(cond["parameter"], at + ".parameter");
                    if (!name) continue;
                    auto index = out->find_parameter(*name);
                    if (!index) {
                        r.error(at + ".parameter", "unknown parameter " + quote(*name));
                        ok = false;
                        continue;
                    }
                    TransitionCondition tc;
                    tc.parameter = *index;
                    const ParameterKind kind = out->parameters_[*index].kind;
                    // Counts the keys besides "parameter", which is known to be present, so the
                    // subtraction cannot wrap. {"parameter": "speed", "greater": 0.1} gives 1;
                    // adding "less" gives 2, which is refused below.
                    const std::size_t tests = cond.size() - 1;
                    // The test keeps its default, trigger_set, so a valid trigger condition needs
                    // nothing assigned.
                    if (kind == ParameterKind::trigger) {
                        if (tests != 0) {
                            r.error(at, "a trigger condition names only its parameter");
                            ok = false;
                        }
                    } else if (kind == ParameterKind::boolean) {
                        // is_boolean() has to hold before get<bool>() below, which throws on other
                        // types.
                        if (tests != 1 || !cond.contains("is") || !cond["is"].is_boolean()) {
                            r.error(at, "a bool condition gives \"is\": true or false");
                            ok = false;
                            continue;
                        }
                        tc.test = cond["is"].get<bool>() ? ConditionTest::is_true
                                                         : ConditionTest::is_false;
                    } else {
                        std::vector<std::pair<const char*, ConditionTest>> allowed = {
                            {"greater", ConditionTest::greater}, {"less", ConditionTest::less}};
                        if (kind == ParameterKind::integer) {
                            allowed.push_back({"equals", ConditionTest::equals});
                            allowed.push_back({"not_equals", ConditionTest::not_equals});
                        }
                        bool found = false;
                        for (const auto& [key, test] : allowed) {
                            if (!cond.contains(key)) continue;
                            const auto v = float_of(cond[key]);
                            // For an int parameter the JSON value itself must be an integer: 3
                            // passes, 3.0 does not.
                            const bool whole =
                                kind != ParameterKind::integer || cond[key].is_number_integer();
                            if (!v || !whole) {
                                r.error(at + "." + key,
                                        std::string("expected ") +
                                            (kind == ParameterKind::integer ? "an integer"
                                                                            : "a number") +
                                            ", got " + describe_json(cond[key]));
                                ok = false;
                            }
                            tc.test = test;
                            tc.threshold = v.value_or(0.0f);
                            found = true;
                        }
                        // `found` catches a single key that does not suit the kind: "equals" on a
                        // float parameter gives one test but is not in `allowed`.
                        if (tests != 1 || !found) {
                            r.error(at, kind == ParameterKind::integer
                                            ? "an int condition gives one of \"greater\", "
                                              "\"less\", \"equals\", \"not_equals\""
                                            : "a float condition gives \"greater\" or \"less\"");
                            ok = false;
                        }
                    }
                    t.conditions.push_back(tc);
                }
            }
            // An exit time of 0 counts as given, since the optional is tested and not its value.
            if (t.conditions.empty() && !t.exit_time && ok) {
                r.error(path, "expected conditions or an exit time");
                ok = false;
            }
            if (ok) out->transitions_.push_back(std::move(t));
        }
    }
    // The count also catches problems that leave `ok` true, such as an unknown key or a "to_self"
    // that is not a boolean.
    if (r.error_count() != errors_before) return nullptr;
    return out;
}

}  // namespace lf
