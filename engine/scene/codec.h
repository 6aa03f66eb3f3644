// Field codecs: how each kind of field value is read from a scene file, written back, and shown
// as text for checks. Supported: bool, int, float, double, text, vectors, Color, Value, object
// and component references, asset references, lists of any of these, records (types with a
// static `fields` description) and events (never loaded or saved; shown as their subscriber
// count). Shown: a reference as "true"/"false" (active in the hierarchy), "none" or "destroyed",
// a component with a display text (Text) as that text quoted; lists as [a,b]; records as a JSON
// record of their fields as shown. An unsupported field type fails to compile.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/core/value.h"
#include "engine/scene/asset_ref.h"
#include "engine/scene/codec_fwd.h"
#include "engine/scene/load_context.h"

namespace lf {

using json = nlohmann::json;

// "an integer", "a text", ... for messages about what a file holds.
std::string describe_json(const json& value);
// Numbers print without trailing zeros: 0.5, 2, -1.25.
std::string format_number(double value);
// A JSON string literal; bytes that are not UTF-8 show as U+FFFD instead of throwing. A long
// text is cut to its first 80 bytes, followed by its length.
std::string quote(std::string_view text);
// The first bytes of `text`, at most `max_bytes`, cut between UTF-8 characters.
std::string_view cut_for_message(std::string_view text, std::size_t max_bytes);
// A JSON number that a float holds (1e39 does not); nullopt otherwise.
std::optional<float> float_of(const json& value);

namespace detail {

// Events hold run-time subscribers; a saved file leaves them out so that it loads again.
template <class M>
inline constexpr bool is_event = false;
template <class... Args>
inline constexpr bool is_event<Event<Args...>> = true;

template <class Base>
struct FieldLoader {
    Base& self;
    const json& in;
    LoadContext& ctx;
    const std::string& path;
    std::vector<std::string>& seen;
    const char* owner;

    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        auto it = in.find(name);
        if (it == in.end()) return;
        seen.emplace_back(name);
        Codec<M>::load(static_cast<C&>(self).*member, *it, ctx, path + "." + name);
    }
    template <class M>
    void operator()(const char* name, M*) {
        if (in.contains(name)) {
            seen.emplace_back(name);
            ctx.error(path + "." + name, std::string("field \"") + name + "\" of " + owner +
                                             " is class-wide; a file cannot set it");
        }
    }
};

template <class Base>
struct FieldSaver {
    const Base& self;
    json& out;
    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        if constexpr (!is_event<M>) out[name] = Codec<M>::save(static_cast<const C&>(self).*member);
    }
    template <class M>
    void operator()(const char*, M*) {}
};

// A record shown field by field as its fields show themselves (an object reference as its
// activity, not its path), as one JSON record.
template <class Base>
struct FieldShower {
    const Base& self;
    json& out;
    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        const std::string shown = Codec<M>::inspect(static_cast<const C&>(self).*member);
        json parsed = json::parse(shown, nullptr, false);
        out[name] = parsed.is_discarded() ? json(shown) : std::move(parsed);
    }
    template <class M>
    void operator()(const char*, M*) {}
};

struct FieldNames {
    std::vector<std::string> instance;
    std::vector<std::string> class_wide;
    template <class C, class M>
    void operator()(const char* name, M C::*) {
        instance.emplace_back(name);
    }
    template <class M>
    void operator()(const char* name, M*) {
        class_wide.emplace_back(name);
    }
};

// Finds one field by name (instance or class-wide) and reads or writes it.
template <class Base>
struct FieldFinder {
    Base* self;  // null: class-wide fields only
    std::string_view wanted;
    std::optional<std::string>* shown = nullptr;
    const json* value = nullptr;
    LoadContext* ctx = nullptr;
    bool found = false;

    template <class M>
    void apply(M& field) {
        found = true;
        if (shown) *shown = Codec<M>::inspect(field);
        if (value) write(field);
    }
    // A write that fails leaves the field as it was: the value is read into a copy, its
    // references are resolved at once, and only a clean result is kept.
    template <class M>
    void write(M& field) {
        if constexpr (std::is_copy_assignable_v<M>) {
            const std::size_t errors_before = ctx->errors().size();
            M staged = field;
            Codec<M>::load(staged, *value, *ctx, std::string(wanted));
            ctx->run_fixups();
            if (ctx->errors().size() == errors_before) field = std::move(staged);
        } else {
            Codec<M>::load(field, *value, *ctx, std::string(wanted));
        }
    }
    template <class C, class M>
    void operator()(const char* name, M C::*member) {
        if (!found && self && wanted == name) apply(static_cast<C&>(*self).*member);
    }
    template <class M>
    void operator()(const char* name, M* field) {
        if (!found && wanted == name) apply(*field);
    }
};

}  // namespace detail

template <>
struct Codec<bool> {
    static void load(bool& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (in.is_boolean()) {
            out = in.get<bool>();
        } else {
            ctx.error(path, "expected true or false, got " + describe_json(in));
        }
    }
    static json save(bool v) { return v; }
    static std::string inspect(bool v) { return v ? "true" : "false"; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void load(T& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (in.is_number_integer()) {
            const auto wide = in.is_number_unsigned()
                                  ? static_cast<long double>(in.get<std::uint64_t>())
                                  : static_cast<long double>(in.get<std::int64_t>());
            if (wide >= std::numeric_limits<T>::min() && wide <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(wide);
                return;
            }
            ctx.error(path, "expected an integer in range, got " + in.dump());
            return;
        }
        ctx.error(path, "expected an integer, got " + describe_json(in));
    }
    static json save(T v) { return v; }
    static std::string inspect(T v) { return std::to_string(v); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void load(T& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (!in.is_number()) {
            ctx.error(path, "expected a number, got " + describe_json(in));
        } else if (std::abs(in.get<double>()) > std::numeric_limits<T>::max()) {
            // Narrowing an out-of-range double to float is undefined, not just inexact.
            ctx.error(path, "expected a number in range, got " + in.dump());
        } else {
            out = in.get<T>();
        }
    }
    static json save(T v) { return v; }
    static std::string inspect(T v) { return format_number(v); }
};

template <>
struct Codec<std::string> {
    static void load(std::string& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (in.is_string()) {
            out = in.get<std::string>();
        } else {
            ctx.error(path, "expected a text, got " + describe_json(in));
        }
    }
    static json save(const std::string& v) { return v; }
    static std::string inspect(const std::string& v) { return quote(v); }
};

template <>
struct Codec<Value> {
    static void load(Value& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const Value& v);
    static std::string inspect(const Value& v);
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static void load(Vec& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (!in.is_array() || in.size() != N ||
            !std::all_of(in.begin(), in.end(),
                         [](const json& e) { return float_of(e).has_value(); })) {
            ctx.error(path, "expected a list of " + std::to_string(N) + " numbers, got " +
                                describe_json(in));
            return;
        }
        for (glm::length_t i = 0; i < N; ++i) out[i] = *float_of(in[i]);
    }
    static json save(const Vec& v) {
        json out = json::array();
        for (glm::length_t i = 0; i < N; ++i) out.push_back(v[i]);
        return out;
    }
    static std::string inspect(const Vec& v) {
        std::string out = "[";
        for (glm::length_t i = 0; i < N; ++i) out += (i ? "," : "") + format_number(v[i]);
        return out + "]";
    }
};

template <>
struct Codec<Color> {
    static void load(Color& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
    static std::string inspect(const Color& v);
};

template <class T>
struct Codec<std::vector<T>> {
    static void load(std::vector<T>& out, const json& in, LoadContext& ctx,
                     const std::string& path) {
        if (!in.is_array()) {
            ctx.error(path, "expected a list, got " + describe_json(in));
            return;
        }
        // Sized once: deferred reference fixups keep pointers to the elements.
        out.clear();
        out.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            Codec<T>::load(out[i], in[i], ctx, path + "[" + std::to_string(i) + "]");
        }
    }
    static json save(const std::vector<T>& v) {
        json out = json::array();
        for (const auto& e : v) out.push_back(Codec<T>::save(e));
        return out;
    }
    static std::string inspect(const std::vector<T>& v) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + Codec<T>::inspect(v[i]);
        return out + "]";
    }
};

// The path of an object reference: {"object": "A/B"}, or a bare "A/B" text.
std::optional<std::string> object_path(const json& in, LoadContext& ctx, const std::string& path,
                                       bool allow_component);

template <>
struct Codec<Ref<GameObject>> {
    static void load(Ref<GameObject>& out, const json& in, LoadContext& ctx,
                     const std::string& path);
    static json save(const Ref<GameObject>& v);
    // An object shows whether it is active in the hierarchy.
    static std::string inspect(const Ref<GameObject>& v);
};

std::string inspect_component(const Component* component);
json save_component_ref(const Component* component);
// The component of `object` that `type_name` (or, when empty, `fits`) names.
Component* pick_component(GameObject& object, const TypeInfo* named,
                          bool (*fits)(const Component&));

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void load(Ref<T>& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (in.is_null()) {
            out.reset();
            return;
        }
        auto target = object_path(in, ctx, path, true);
        if (!target) return;
        // object_path has checked that a "component" key holds a text.
        std::string type_name = in.is_object() && in.contains("component")
                                    ? in["component"].get<std::string>()
                                    : std::string();
        Ref<T>* slot = &out;
        ctx.defer([slot, target = *target, type_name, path](LoadContext& c) {
            GameObject* object = c.resolve(target, path);
            if (!object) return;
            const TypeInfo* named = nullptr;
            if (!type_name.empty()) {
                named = c.types().find(type_name);
                if (!named) {
                    c.error(path + ".component", "unknown component type " + quote(type_name));
                    return;
                }
            }
            Component* found = pick_component(*object, named, [](const Component& comp) {
                return dynamic_cast<const T*>(&comp) != nullptr;
            });
            if (!found) {
                const TypeInfo* wanted = named ? named : c.types().find(std::type_index(typeid(T)));
                c.error(path, "object " + quote(target) + " has no " +
                                  (wanted ? wanted->name : "matching") + " component");
                return;
            }
            *slot = Ref<T>(static_cast<T*>(found));
        });
    }
    static json save(const Ref<T>& v) { return save_component_ref(v.get()); }
    static std::string inspect(const Ref<T>& v) {
        if (!v.get() && v.assigned()) return "destroyed";
        return inspect_component(v.get());
    }
};

template <>
struct Codec<TemplateRef> {
    static void load(TemplateRef& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const TemplateRef& v);
    static std::string inspect(const TemplateRef& v) { return v.name; }
};

template <>
struct Codec<SpriteRef> {
    static void load(SpriteRef& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const SpriteRef& v);
    static std::string inspect(const SpriteRef& v) { return v.name; }
};

template <>
struct Codec<ClipRef> {
    static void load(ClipRef& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const ClipRef& v);
    static std::string inspect(const ClipRef& v) { return v.name; }
};

template <class... Args>
struct Codec<Event<Args...>> {
    static void load(Event<Args...>&, const json&, LoadContext& ctx, const std::string& path) {
        ctx.error(path, "events are subscribed to at run time; a file cannot set one");
    }
    static json save(const Event<Args...>& v) { return v.size(); }
    static std::string inspect(const Event<Args...>& v) { return std::to_string(v.size()); }
};

// Records: structs with `template <class V> static void fields(V&)`.
template <class T>
    struct Codec < T,
    std::enable_if_t < std::is_class_v<T>&& requires(detail::FieldNames& v) {
    T::fields(v);
} >> {static void load(T & out, const json& in, LoadContext& ctx, const std::string& path){
         if (!in.is_object()){ctx.error(path, "expected a record, got " + describe_json(in));
return;
}  // namespace lf
std::vector<std::string> seen;
detail::FieldLoader<T> loader{out, in, ctx, path, seen, "record"};
T::fields(loader);
for (auto it = in.begin(); it != in.end(); ++it) {
    if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) {
        ctx.error(path + "." + it.key(), "unknown field " + quote(it.key()));
    }
}
}
static json save(const T& v) {
    json out = json::object();
    detail::FieldSaver<T> saver{v, out};
    T::fields(saver);
    return out;
}
static std::string inspect(const T& v) {
    json out = json::object();
    detail::FieldShower<T> shower{v, out};
    T::fields(shower);
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}
}
;

}  // namespace lf
