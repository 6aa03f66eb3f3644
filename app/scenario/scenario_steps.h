// What the scenario runner's files of steps share: a step's result, the refusal that ends a
// file, the lookups of a step's arguments, objects and fields (scenario_lookup.cpp), and the
// table from step word to function that each file of steps adds its words to.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "app/scenario/scenario.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace lf::scenario_steps {

enum class Outcome { passed, failed, cannot_run };

struct Result {
    Outcome outcome = Outcome::passed;
    std::string expected;
    std::string got;
};

inline Result pass() {
    return {};
}
inline Result mismatch(std::string expected, std::string got) {
    return {Outcome::failed, std::move(expected), std::move(got)};
}

// Thrown by the lookups below: the step cannot run, and the file stops there.
struct CannotRun {
    std::string expected;
    std::string got;
};

const std::string& text_arg(const Step& step, std::size_t i);
const Value& value_arg(const Step& step, std::size_t i);
const Member& member_arg(const Step& step);
std::string dotted(const Member& m);

// The object at a PATH as scenario.h words it; null when there is none.
GameObject* find_at(World& world, const std::string& path);
// As find_at, but a missing object cannot run.
GameObject& object_at(World& world, const std::string& path);

glm::vec3 point_arg(const Step& step, std::size_t first);
std::string show_point(const glm::vec3& p);

const TypeInfo& type_named(World& world, const std::string& name);
// The first component of the type in hierarchy order, active or not, on an object that is not
// being destroyed.
Component* first_live(World& world, const TypeInfo& info);

struct FieldTarget {
    const TypeInfo& info;
    Component* instance;  // null: the field is class-wide and no instance exists
};

// The field's owner: the component of the type on the object at `at` when the step names one,
// else the first live one anywhere.
FieldTarget field_target(World& world, const Member& m, const std::string* at = nullptr);

// The PATH of a step's `at PATH`, which the grammar puts after its other arguments.
const std::string* at_arg(const Step& step, std::size_t i);

StoredValue stored(const Value& value);
std::string show_stored(const StoredValue& value);

using StepFunction = Result (*)(World&, const Step&);
using StepTable = std::map<std::string, StepFunction, std::less<>>;

// Steps that act on the world: scenes, time, calls, fields, input (scenario_actions.cpp).
void add_action_steps(StepTable& table);
// Steps that compare the world with what the file expects (scenario_expects.cpp).
void add_expect_steps(StepTable& table);
// Steps on the stand-in services: ads, the loopback web server, addresses opened
// (scenario_service_steps.cpp).
void add_service_steps(StepTable& table);

}  // namespace lf::scenario_steps
