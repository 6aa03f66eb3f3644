/*
 * Reads field values from JSON, writes them back, and shows them as text for checks. A `load` that
 * meets a bad value reports it through LoadContext::error and leaves the field as it was, so one
 * pass can collect many errors. Object references take two steps: their form is checked at once,
 * but the object is looked up in a deferred fixup, when the objects they name can exist. The
 * functions at the top word the messages and keep long texts from flooding them.
 */
#include "engine/scene/codec.h"

#include <cstdio>

#include "engine/core/world.h"

namespace lf {

// Scalars are shown with their value, lists only by length and records not at all, so that a
// message stays short however large the value is.
std::string describe_json(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return std::string("the boolean ") + (value.get<bool>() ? "true" : "false");
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "the integer " + value.dump();
        case json::value_t::number_float:
            return "the number " + value.dump();
        case json::value_t::string:
            return "the text " + quote(value.get_ref<const std::string&>());
        case json::value_t::array:
            return "a list of " + std::to_string(value.size()) +
                   (value.size() == 1 ? " value" : " values");
        case json::value_t::object:
            return "a record";
        default:
            return "an unreadable value";
    }
}

std::string format_number(double value) {
    // Whole numbers go through an integer, so 2.0 prints as "2" and -0.0 as "0". The 1e15 limit
    // keeps the cast well inside the range of long long; infinities and NaN fall through to
    // snprintf.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[32];
    // Nine significant digits tell any two floats apart, which is why 0.1f, widened to double,
    // shows as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string_view cut_for_message(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // text[cut] is the first byte dropped; if it continues a character, the cut moves back to
    // where that character starts. With max_bytes 4, "abcé" is five bytes and byte 4 is the second
    // of "é", so the cut goes to 3 and "abc" remains.
    std::size_t cut = max_bytes;
    // Not inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string quote(std::string_view text) {
    constexpr std::size_t shown_bytes = 80;
    const std::string_view shown = cut_for_message(text, shown_bytes);
    // Cut before escaping, so the literal can be longer than the limit: 80 quote marks become 160
    // bytes between the outer quotes.
    std::string quoted =
        json(std::string(shown)).dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() < text.size()) quoted += "... (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

std::optional<float> float_of(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double wide = value.get<double>();
    // Compared as a double, before narrowing. Only size matters here: a tiny value such as 1e-50
    // passes and becomes 0.
    if (std::abs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(wide);
}

// Adds exactly one entry and does not throw. Bounded and FieldFinder compare the number of errors
// before and after a load to learn whether it failed, so a failure must be reported here to be
// noticed.
void LoadContext::error(const std::string& json_path, const std::string& what) {
    // A path holds the file's own keys, which may be of any length; the deepest path of
    // objects nested 64 deep still shows whole.
    constexpr std::size_t shown_bytes = 1024;
    const std::string_view path = cut_for_message(json_path, shown_bytes);
    errors_.push_back(file_ + ": " + std::string(path) +
                      (path.size() < json_path.size() ? "..." : "") + ": " + what);
}

// Returns null only after reporting why, so callers need no message of their own. Several matches
// are an error rather than a pick of the first, and with no resolver set every target counts as
// not found.
GameObject* LoadContext::resolve(std::string_view target, const std::string& json_path) {
    const std::vector<GameObject*> found = resolve_ ? resolve_(target) : std::vector<GameObject*>{};
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error(json_path, "no object at " + quote(target));
    } else {
        error(json_path, "expected a path that names one object, but " +
                             std::to_string(found.size()) + " objects are at " + quote(target));
    }
    return nullptr;
}

// How the file writes a number decides its kind: 2 becomes an integer and 2.0 a float. The integer
// test must come before is_number, which is true for both.
void Codec<Value>::load(Value& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = std::monostate{};
    } else if (in.is_boolean()) {
        out = in.get<bool>();
    } else if (in.is_number_integer()) {
        // Read by its own signedness: taken as signed, 18446744073709551615 would turn into -1 and
        // pass the range check.
        const auto wide = in.is_number_unsigned()
                              ? static_cast<long double>(in.get<std::uint64_t>())
                              : static_cast<long double>(in.get<std::int64_t>());
        // Too large an integer is refused, not turned into a float: 3000000000 is an error, while
        // 3000000000.0 loads as a number.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            ctx.error(path, "expected a 32-bit integer, got " + in.dump());
            return;
        }
        out = static_cast<int>(wide);
    } else if (in.is_number()) {
        if (auto number = float_of(in)) {
            out = *number;
        } else {
            ctx.error(path, "expected a number in range, got " + in.dump());
        }
    } else if (in.is_string()) {
        out = in.get<std::string>();
    } else {
        ctx.error(path,
                  "expected an integer, a number, a text or true/false, got " + describe_json(in));
    }
}

json Codec<Value>::save(const Value& v) {
    switch (kind_of(v)) {
        case ValueKind::none:
            return nullptr;
        case ValueKind::integer:
            return std::get<int>(v);
        case ValueKind::number:
            // The JSON library writes a whole float as 2.0, so it loads again as a number and not
            // as an integer.
            return std::get<float>(v);
        case ValueKind::text:
            return std::get<std::string>(v);
        case ValueKind::boolean:
            return std::get<bool>(v);
    }
    return nullptr;
}

std::string Codec<Value>::inspect(const Value& v) {
    // Quoted, so that the text "2" and the number 2 look different, as do the text "none" and an
    // empty value.
    if (kind_of(v) == ValueKind::text) return quote(std::get<std::string>(v));
    if (kind_of(v) == ValueKind::number) return format_number(std::get<float>(v));
    if (kind_of(v) == ValueKind::none) return "none";
    return to_string(v);
}

void Codec<Color>::load(Color& out, const json& in, LoadContext& ctx, const std::string& path) {
    // Every element is checked before `out` is touched, which also makes the dereferences below
    // valid. Components are not held to 0..1; they need only fit a float.
    const bool numbers =
        in.is_array() && (in.size() == 3 || in.size() == 4) &&
        std::all_of(in.begin(), in.end(), [](const json& e) { return float_of(e).has_value(); });
    if (!numbers) {
        ctx.error(path, "expected a colour [r, g, b] or [r, g, b, a], got " + describe_json(in));
        return;
    }
    out = Color{*float_of(in[0]), *float_of(in[1]), *float_of(in[2]),
                in.size() == 4 ? *float_of(in[3]) : 1.0f};
}

std::string Codec<Color>::inspect(const Color& v) {
    // Shows four components even when the file gave three; alpha is then 1.
    return "[" + format_number(v.r) + "," + format_number(v.g) + "," + format_number(v.b) + "," +
           format_number(v.a) + "]";
}

// Checks only the form of a reference; whether the object exists is found out by
// LoadContext::resolve. An "object" that is missing or not a text ends in the general message at
// the bottom.
std::optional<std::string> object_path(const json& in, LoadContext& ctx, const std::string& path,
                                       bool allow_component) {
    if (in.is_string()) return in.get<std::string>();
    if (in.is_object() && in.contains("object") && in["object"].is_string()) {
        // Other keys are refused so that a misspelt "component" is not silently ignored. The first
        // bad key ends the check.
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() == "object") continue;
            if (allow_component && it.key() == "component") {
                if (it->is_string()) continue;
                ctx.error(path + ".component",
                          "expected a component type name, got " + describe_json(*it));
                return std::nullopt;
            }
            ctx.error(path + "." + it.key(),
                      "unknown key " + quote(it.key()) + " in an object reference");
            return std::nullopt;
        }
        return in["object"].get<std::string>();
    }
    ctx.error(path, std::string("expected an object reference {\"object\": \"Path/To/Object\"") +
                        (allow_component ? ", \"component\": \"Type\"}" : "}") + ", got " +
                        describe_json(in));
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
    // The fixup writes through this pointer, so the field must stay at its address until fixups
    // have run. That is why the list codec sizes its vector once, before loading the elements.
    // `target` and `path` are copied into the fixup because it outlives this call.
    Ref<GameObject>* slot = &out;
    ctx.defer([slot, target = *target, path](LoadContext& c) {
        if (GameObject* object = c.resolve(target, path)) *slot = Ref<GameObject>(object);
    });
}

json Codec<Ref<GameObject>>::save(const Ref<GameObject>& v) {
    GameObject* object = v.get();
    // A reference whose object has been destroyed saves as null, like one never set.
    return object ? json{{"object", object->path()}} : json(nullptr);
}

std::string Codec<Ref<GameObject>>::inspect(const Ref<GameObject>& v) {
    GameObject* object = v.get();
    // assigned() tells a reference whose object is gone from one that was never set.
    if (!object) return v.assigned() ? "destroyed" : "none";
    return object->active_in_hierarchy() ? "true" : "false";
}

std::string inspect_component(const Component* component) {
    if (!component) return "none";
    // A display text wins over activity, so it is shown even while the object is inactive.
    if (auto text = component->display_text()) return quote(*text);
    return component->game_object().active_in_hierarchy() ? "true" : "false";
}

json save_component_ref(const Component* component) {
    if (!component) return nullptr;
    json out{{"object", component->game_object().path()}};
    // The type name keeps a reference to, say, the Image among several behaviours.
    if (const TypeInfo* info = component->world().types().type_of(*component))
        out["component"] = info->name;
    return out;
}

// Takes the first match in component order. `fits` is tested even when a type is named, because
// Codec<Ref<T>> then casts the result to T without a further check.
Component* pick_component(GameObject& object, const TypeInfo* named,
                          bool (*fits)(const Component&)) {
    for (const auto& c : object.components()) {
        if (fits(*c) && (!named || named->is_instance(*c))) return c.get();
    }
    return nullptr;
}

namespace {

std::optional<std::string> asset_name(const json& in, const char* key, LoadContext& ctx,
                                      const std::string& path) {
    std::optional<std::string> name;
    if (in.is_string()) {
        name = in.get<std::string>();
    } else if (in.is_object() && in.size() == 1 && in.contains(key) && in[key].is_string()) {
        name = in[key].get<std::string>();
    } else {
        ctx.error(path,
                  std::string("expected {\"") + key + "\": \"name\"}, got " + describe_json(in));
        return std::nullopt;
    }
    // Names become file paths once assets are read; one must not lead out of the assets folder.
    if (!is_asset_name(*name)) {
        ctx.error(path,
                  std::string("expected a ") + key +
                      " name of letters, digits, '_', '-', ' ', '.' and '/' between parts, got " +
                      quote(*name));
        return std::nullopt;
    }
    return name;
}

}  // namespace

void Codec<TemplateRef>::load(TemplateRef& out, const json& in, LoadContext& ctx,
                              const std::string& path) {
    if (in.is_null()) {
        out = {};
        return;
    }
    auto name = asset_name(in, "template", ctx, path);
    if (!name) return;
    // Templates must exist when the file is loaded, unlike sprites and clips, whose names are
    // checked only for form.
    if (!ctx.has_template(*name)) {
        ctx.error(path, "no template " + quote(*name));
        return;
    }
    out.name = *name;
}

json Codec<TemplateRef>::save(const TemplateRef& v) {
    // Null for an empty reference, because `load` refuses an empty name.
    return v.empty() ? json(nullptr) : json{{"template", v.name}};
}

void Codec<SpriteRef>::load(SpriteRef& out, const json& in, LoadContext& ctx,
                            const std::string& path) {
    if (in.is_null()) {
        out = {};
    } else if (auto name = asset_name(in, "sprite", ctx, path)) {
        out.name = *name;
    }
}

json Codec<SpriteRef>::save(const SpriteRef& v) {
    return v.empty() ? json(nullptr) : json{{"sprite", v.name}};
}

void Codec<ClipRef>::load(ClipRef& out, const json& in, LoadContext& ctx, const std::string& path) {
    if (in.is_null()) {
        out = {};
    } else if (auto name = asset_name(in, "clip", ctx, path)) {
        out.name = *name;
    }
}

json Codec<ClipRef>::save(const ClipRef& v) {
    // Written under the same "clip" key that `load` asks for; the two must change together.
    return v.empty() ? json(nullptr) : json{{"clip", v.name}};
}

}  // namespace lf
