/*
 * Checks bindings when they are loaded and runs them when a control is used. Loading reads a
 * binding's fields at once but defers the checks of type, operation, argument and target through
 * the LoadContext. run_binding looks the names up again at each run and logs what it cannot do, so
 * a bad binding does not stop the ones after it. Button::click and Slider::set_value both end
 * there, and only the slider passes a value along.
 */
#include "engine/ui/ui.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/register.h"
#include "engine/ui/ui_codecs.h"

namespace lf {

namespace {

// A target that is gone or was not set prints as "?", so an error line still names the type and
// the operation.
std::string binding_name(const Binding& b) {
    const GameObject* target = b.target.get();
    return (target ? target->path() : std::string("?")) + " " + b.type + "." + b.call;
}

bool accepts(const Operation& op, const Value& arg, bool value_argument) {
    // A slider binding without an argument on an operation taking a number gets the slider's value.
    if (value_argument && kind_of(arg) == ValueKind::none && op.parameter == ValueKind::number)
        return true;
    // A missing argument also ends up here unless the slider supplies it, so coerce decides
    // whether the operation can do without one.
    return coerce(arg, op.parameter).has_value();
}

void load_binding(Binding& out, const json& in, LoadContext& ctx, const std::string& path,
                  bool value_argument) {
    if (!in.is_object()) {
        ctx.error(path, "expected a binding {\"target\", \"type\", \"call\", \"arg\"}, got " +
                            describe_json(in));
        return;
    }
    // The loader notes the keys it knows in `seen`; a key of the JSON that is not among them is
    // reported, which catches misspellings.
    std::vector<std::string> seen;
    detail::FieldLoader<Binding> loader{out, in, ctx, path, seen, "a binding"};
    Binding::fields(loader);
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) {
            ctx.error(path + "." + it.key(), "unknown key " + quote(it.key()) + " of a binding");
        }
    }
    // "arg" is optional and so not listed. Only the key's presence counts: the null that save
    // writes for a lost target passes this check.
    for (const char* required : {"target", "type", "call"}) {
        if (!in.contains(required))
            ctx.error(path, std::string("expected a \"") + required + "\" in the binding");
    }
    // The deferred check keeps a pointer to `out`, not a copy, so the binding must stay at its
    // address until the deferred checks have run.
    const Binding* binding = &out;
    ctx.defer([binding, path, value_argument](LoadContext& c) {
        const TypeInfo* info = c.types().find(binding->type);
        if (!info) {
            c.error(path + ".type", "unknown component type " + quote(binding->type));
            return;
        }
        const Operation* op = info->find_operation(binding->call);
        if (!op) {
            c.error(path + ".call", info->name + " publishes no operation " + quote(binding->call));
            return;
        }
        if (!accepts(*op, binding->arg, value_argument)) {
            c.error(path + ".arg", "operation " + binding->call + " of " + info->name + " takes " +
                                       kind_name(op->parameter) + ", got " +
                                       kind_name(kind_of(binding->arg)));
            return;
        }
        // An unset target passes here without an error, and a class-wide operation needs no
        // component on its target.
        GameObject* target = binding->target.get();
        if (target && !op->class_wide &&
            !pick_component(*target, info, [](const Component&) { return true; })) {
            c.error(path + ".target",
                    "object " + quote(target->path()) + " has no " + info->name + " component");
        }
    });
}

}  // namespace

void Codec<Binding>::load(Binding& out, const json& in, LoadContext& ctx, const std::string& path) {
    load_binding(out, in, ctx, path, false);
}

void Codec<SliderBinding>::load(SliderBinding& out, const json& in, LoadContext& ctx,
                                const std::string& path) {
    load_binding(out, in, ctx, path, true);
}

json Codec<Binding>::save(const Binding& v) {
    json out = json::object();
    out["target"] = v.target.get() ? json(v.target->path()) : json(nullptr);
    out["type"] = v.type;
    out["call"] = v.call;
    // Leaving out an empty argument keeps a slider binding one that takes the slider's value when
    // it is loaded again.
    if (kind_of(v.arg) != ValueKind::none) out["arg"] = Codec<Value>::save(v.arg);
    return out;
}

void run_binding(const Binding& b, const char* owner_kind,
                 const std::optional<float>& slider_value) {
    World& w = world();
    const TypeInfo* info = w.types().find(b.type);
    const Operation* op = info ? info->find_operation(b.call) : nullptr;
    if (!op) {
        w.log().error(std::string(owner_kind) + " binding " + binding_name(b) +
                      " names no operation");
        return;
    }
    // The binding's own argument wins: with the slider at 0.7, an "arg" of 2 calls the operation
    // with 2, and no "arg" calls it with 0.7.
    Value arg = b.arg;
    if (kind_of(arg) == ValueKind::none && slider_value && op->parameter == ValueKind::number)
        arg = *slider_value;
    // Stays null for a class-wide operation, which is called without a receiver.
    Component* receiver = nullptr;
    if (!op->class_wide) {
        GameObject* target = b.target.get();
        receiver =
            target ? pick_component(*target, info, [](const Component&) { return true; }) : nullptr;
        if (!receiver) {
            w.log().error(std::string(owner_kind) + " binding " + binding_name(b) +
                          " has no receiver");
            return;
        }
    }
    try {
        op->call(receiver, arg);
    } catch (const std::exception& e) {
        w.log().error(std::string(owner_kind) + " binding " + binding_name(b) + ": " + e.what());
    }
}

bool Button::click() {
    if (!is_active_and_enabled() || !interactable) return false;
    // A button without bindings still returns true: the result tells that the tap was taken, not
    // that an operation succeeded.
    for (const Binding& b : on_click) run_binding(b, "button");
    return true;
}

void Slider::set_value(float new_value) {
    const float clamped = clamp_to_range(new_value);
    // Compares after clamping: in a range of 0 to 1, setting 5 while the value is 1 runs nothing.
    if (clamped == value) return;
    // Stored before the bindings run, so they read the new value, and one that sets the same value
    // again stops at the comparison above. If a binding sets another value, the bindings after it
    // are passed that one.
    value = clamped;
    for (const Binding& b : on_value_changed) run_binding(b, "slider", value);
}

void Slider::set_value_without_notify(float new_value) {
    value = clamp_to_range(new_value);
}

// std::clamp needs its low bound first; with min 10 and max 0, a value of 12 becomes 10.
float Slider::clamp_to_range(float v) const {
    // A range given the wrong way round in a file still clamps instead of misbehaving.
    return std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
}

void register_ui_types(TypeRegistry& registry) {
    register_type<Image>(registry, "Image");
    register_type<Text>(registry, "Text");
    register_type<Button>(registry, "Button");
    register_type<Slider>(registry, "Slider");
    register_type<Rect>(registry, "Rect");
}

}  // namespace lf
