// Field codecs for the game's own field kinds: a date and time, written "YYYY-MM-DD HH:MM:SS"
// in a scene and shown the same way, and the game's enumerations, written by name (or number)
// and shown by name. An enumeration takes part by giving Enum_Names<E> its names in value order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/clock.h"
#include "engine/scene/codec.h"

template <class E>
struct Enum_Names;

template <class E>
concept Named_Enum = std::is_enum_v<E> && requires {
    Enum_Names<E>::names.size();
};

namespace lf {

template <>
struct Codec<DateTime> {
    static void load(DateTime& out, const json& in, LoadContext& ctx, const std::string& path) {
        const auto parsed =
            in.is_string() ? DateTime::parse_iso(in.get<std::string>()) : std::optional<DateTime>{};
        if (parsed) {
            out = *parsed;
        } else {
            ctx.error(path,
                      "expected a date and time \"YYYY-MM-DD HH:MM:SS\", got " + describe_json(in));
        }
    }
    static json save(const DateTime& v) { return v.to_iso(); }
    static std::string inspect(const DateTime& v) { return quote(v.to_iso()); }
};

template <class E>
struct Codec<E, std::enable_if_t<Named_Enum<E>>> {
    static constexpr auto& names = Enum_Names<E>::names;

    static void load(E& out, const json& in, LoadContext& ctx, const std::string& path) {
        if (in.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == in.get<std::string>()) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        } else if (in.is_number_integer() && in.get<std::int64_t>() >= 0 &&
                   in.get<std::int64_t>() < static_cast<std::int64_t>(names.size())) {
            out = static_cast<E>(in.get<std::int64_t>());
            return;
        }
        std::string known;
        for (std::string_view name : names)
            known += (known.empty() ? "" : ", ") + std::string(name);
        ctx.error(path, "expected one of " + known + ", got " + describe_json(in));
    }
    static json save(E v) { return std::string(name_of(v)); }
    static std::string inspect(E v) { return quote(name_of(v)); }

    static std::string_view name_of(E v) {
        const auto i = static_cast<std::size_t>(v);
        return i < names.size() ? names[i] : std::string_view("?");
    }
};

}  // namespace lf
