#include "app/scenario/scenario_steps.h"

#include "engine/core/world.h"
#include "engine/scene/codec.h"

namespace lf::scenario_steps {

const std::string& text_arg(const Step& step, std::size_t i) {
    return std::get<std::string>(step.args[i]);
}
const Value& value_arg(const Step& step, std::size_t i) {
    return std::get<Value>(step.args[i]);
}
const Member& member_arg(const Step& step) {
    return std::get<Member>(step.args[0]);
}

std::string dotted(const Member& m) {
    return m.type + "." + m.name;
}

namespace {

// "//NAME/CHILD/...": below every object named NAME, in hierarchy order, the object at the
// child path (NAME itself without one); the first active one, else the first there is.
GameObject* named_anywhere(World& world, std::string_view path) {
    const auto cut = path.find('/');
    const std::string_view name = path.substr(0, cut);
    const std::string_view below = cut == std::string_view::npos ? "" : path.substr(cut + 1);
    GameObject* first = nullptr;
    GameObject* first_active = nullptr;
    world.each_object([&](GameObject& object) {
        if (first_active || object.name() != name) return;
        GameObject* there = below.empty() ? &object : object.find_child(below);
        if (!there) return;
        if (!first) first = there;
        if (there->active_in_hierarchy()) first_active = there;
    });
    return first_active ? first_active : first;
}

}  // namespace

GameObject* find_at(World& world, const std::string& path) {
    return path.starts_with("//") ? named_anywhere(world, std::string_view(path).substr(2))
                                  : world.find_path(path);
}

GameObject& object_at(World& world, const std::string& path) {
    GameObject* object = find_at(world, path);
    if (!object) throw CannotRun{"an object at " + path, "none"};
    return *object;
}

glm::vec3 point_arg(const Step& step, std::size_t first) {
    return {static_cast<float>(std::get<double>(step.args[first])),
            static_cast<float>(std::get<double>(step.args[first + 1])),
            static_cast<float>(std::get<double>(step.args[first + 2]))};
}

std::string show_point(const glm::vec3& p) {
    return format_number(p.x) + " " + format_number(p.y) + " " + format_number(p.z);
}

const TypeInfo& type_named(World& world, const std::string& name) {
    const TypeInfo* info = world.types().find(name);
    if (!info) throw CannotRun{"a component type", quote(name)};
    return *info;
}

// Destroyed-but-not-yet-removed objects are skipped: their components are on their way out.
Component* first_live(World& world, const TypeInfo& info) {
    Component* found = nullptr;
    world.each_object([&](GameObject& object) {
        if (found || object.destroy_pending()) return;
        for (const auto& component : object.components()) {
            if (info.is_instance(*component)) {
                found = component.get();
                return;
            }
        }
    });
    return found;
}

namespace {

// The first component of the type on the object itself.
Component* component_on(const GameObject& object, const TypeInfo& info) {
    for (const auto& component : object.components()) {
        if (info.is_instance(*component)) return component.get();
    }
    return nullptr;
}

}  // namespace

// The field's owner: the component of the type on the object at `at` when the step names one,
// else the first live one anywhere.
FieldTarget field_target(World& world, const Member& m, const std::string* at) {
    const TypeInfo& info = type_named(world, m.type);
    const bool class_wide = info.has_class_field(m.name);
    if (!info.has_field(m.name) && !class_wide)
        throw CannotRun{"a field of " + m.type, quote(m.name)};
    if (at) {
        Component* instance = component_on(object_at(world, *at), info);
        if (!instance) throw CannotRun{"a " + m.type + " at " + *at, "none"};
        return {info, instance};
    }
    Component* instance = first_live(world, info);
    if (!instance && !class_wide) throw CannotRun{"a live " + m.type, "none"};
    return {info, instance};
}

// The PATH of a step's `at PATH`, which the grammar puts after its other arguments.
const std::string* at_arg(const Step& step, std::size_t i) {
    return step.args.size() > i ? &text_arg(step, i) : nullptr;
}

StoredValue stored(const Value& value) {
    switch (kind_of(value)) {
        case ValueKind::integer:
            return std::get<int>(value);
        case ValueKind::number:
            return std::get<float>(value);
        default:
            return std::get<std::string>(value);
    }
}

std::string show_stored(const StoredValue& value) {
    return std::visit([](const auto& v) { return show_value(Value(v)); }, value);
}

}  // namespace lf::scenario_steps
