#include "engine/scene/codec.h"

#include <cstdio>

namespace lf {

std::string describe_json(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("the boolean ") + (value.get<bool>() ? "true" : "false");
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "the integer " + value.dump();
        case json::value_t::number_float: return "the number " + value.dump();
        case json::value_t::string: return "the text " + value.dump();
        case json::value_t::array: return "a list";
        case json::value_t::object: return "a record";
        default: return "an unreadable value";
    }
}

std::string format_number(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string quote(std::string_view text) { return json(std::string(text)).dump(); }

void Codec<Value>::load(Value& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = std::monostate{};
    } else if (in.is_boolean()) {
        out = in.get<bool>();
    } else if (in.is_number_integer()) {
        const auto wide = in.is_number_unsigned() ? static_cast<long double>(in.get<std::uint64_t>())
                                                  : static_cast<long double>(in.get<std::int64_t>());
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            ctx.error(path, "expected a 32-bit integer, got " + in.dump());
            return;
        }
        out = static_cast<int>(wide);
    } else if (in.is_number()) {
        out = in.get<float>();
    } else if (in.is_string()) {
        out = in.get<std::string>();
    } else {
        ctx.error(path, "expected an integer, a number, a text or true/false, got " + describe_json(in));
    }
}

json Codec<Value>::save(const Value& v) {
    switch (kind_of(v)) {
        case ValueKind::none: return nullptr;
        case ValueKind::integer: return std::get<int>(v);
        case ValueKind::number: return std::get<float>(v);
        case ValueKind::text: return std::get<std::string>(v);
        case ValueKind::boolean: return std::get<bool>(v);
    }
    return nullptr;
}

std::string Codec<Value>::inspect(const Value& v) {
    if (kind_of(v) == ValueKind::text) return quote(std::get<std::string>(v));
    if (kind_of(v) == ValueKind::number) return format_number(std::get<float>(v));
    return to_string(v);
}

void Codec<Color>::load(Color& out, const json& in, LoadContext& ctx, const std::string& path) {
    const bool numbers = in.is_array() && (in.size() == 3 || in.size() == 4) &&
                         std::all_of(in.begin(), in.end(), [](const json& e) { return e.is_number(); });
    if (!numbers) {
        ctx.error(path, "expected a colour [r, g, b] or [r, g, b, a], got " + describe_json(in));
        return;
    }
    out = Color{in[0].get<float>(), in[1].get<float>(), in[2].get<float>(),
                in.size() == 4 ? in[3].get<float>() : 1.0f};
}

std::string Codec<Color>::inspect(const Color& v) {
    return "[" + format_number(v.r) + "," + format_number(v.g) + "," + format_number(v.b) + "," +
           format_number(v.a) + "]";
}

std::optional<std::string> object_path(const json& in, LoadContext& ctx, const std::string& path,
                                       bool allow_component) {
    if (in.is_string()) return in.get<std::string>();
    if (in.is_object() && in.contains("object") && in["object"].is_string()) {
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() == "object" || (allow_component && it.key() == "component")) continue;
            ctx.error(path + "." + it.key(), "unknown key " + quote(it.key()) + " in an object reference");
            return std::nullopt;
        }
        return in["object"].get<std::string>();
    }
    ctx.error(path, std::string("expected an object reference {\"object\": \"Path/To/Object\"") +
                        (allow_component ? ", \"component\": \"Type\"}" : "}") + ", got " + describe_json(in));
    return std::nullopt;
}

void Codec<Ref<GameObject>>::load(Ref<GameObject>& out, const json& in, LoadContext& ctx,
                                  const std::string& path) {
    if (in.is_null()) {
        out.reset();
        return;
    }
    auto target = object_path(in, ctx, path, false);
    if (!target) return;
    Ref<GameObject>* slot = &out;
    ctx.defer([slot, target = *target, path](LoadContext& c) {
        if (GameObject* object = c.resolve(target)) {
            *slot = Ref<GameObject>(object);
        } else {
            c.error(path, "no object at " + quote(target));
        }
    });
}

json Codec<Ref<GameObject>>::save(const Ref<GameObject>& v) {
    GameObject* object = v.get();
    return object ? json{{"object", object->path()}} : json(nullptr);
}

std::string Codec<Ref<GameObject>>::inspect(const Ref<GameObject>& v) {
    GameObject* object = v.get();
    if (!object) return v.assigned() ? "destroyed" : "none";
    return object->active_in_hierarchy() ? "true" : "false";
}

std::string inspect_component(const Component* component) {
    if (!component) return "none";
    if (auto text = component->display_text()) return quote(*text);
    return component->game_object().active_in_hierarchy() ? "true" : "false";
}

json save_component_ref(const Component* component) {
    return component ? json{{"object", component->game_object().path()}} : json(nullptr);
}

Component* pick_component(GameObject& object, const TypeInfo* named, bool (*fits)(const Component&)) {
    for (const auto& c : object.components()) {
        if (fits(*c) && (!named || named->is_instance(*c))) return c.get();
    }
    return nullptr;
}

namespace {

std::optional<std::string> asset_name(const json& in, const char* key, LoadContext& ctx, const std::string& path) {
    if (in.is_string()) return in.get<std::string>();
    if (in.is_object() && in.size() == 1 && in.contains(key) && in[key].is_string()) {
        return in[key].get<std::string>();
    }
    ctx.error(path, std::string("expected {\"") + key + "\": \"name\"}, got " + describe_json(in));
    return std::nullopt;
}

}  // namespace

void Codec<TemplateRef>::load(TemplateRef& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = {};
        return;
    }
    auto name = asset_name(in, "template", ctx, path);
    if (!name) return;
    if (!ctx.has_template(*name)) {
        ctx.error(path, "no template " + quote(*name));
        return;
    }
    out.name = *name;
}

json Codec<TemplateRef>::save(const TemplateRef& v) {
    return v.empty() ? json(nullptr) : json{{"template", v.name}};
}

void Codec<SpriteRef>::load(SpriteRef& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = {};
    } else if (auto name = asset_name(in, "sprite", ctx, path)) {
        out.name = *name;
    }
}

json Codec<SpriteRef>::save(const SpriteRef& v) { return v.empty() ? json(nullptr) : json{{"sprite", v.name}}; }

void Codec<ClipRef>::load(ClipRef& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = {};
    } else if (auto name = asset_name(in, "clip", ctx, path)) {
        out.name = *name;
    }
}

json Codec<ClipRef>::save(const ClipRef& v) { return v.empty() ? json(nullptr) : json{{"clip", v.name}}; }

}  // namespace lf
