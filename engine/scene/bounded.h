// Bounded<T, Lo, Hi>: a number field that a file must give between `Lo` and `Hi`; one outside
// them is an error at its path, and the field keeps its value.
#pragma once

#include <string>

#include "engine/scene/codec.h"

namespace lf {

template <class T, T Lo, T Hi>
struct Bounded {
    T value = Lo;
    constexpr Bounded() = default;
    constexpr Bounded(T v) : value(v) {}  // NOLINT: reads as the number it holds
    constexpr operator T() const { return value; }
    bool operator==(const Bounded&) const = default;
};

template <class T, T Lo, T Hi>
struct Codec<Bounded<T, Lo, Hi>> {
    static void load(Bounded<T, Lo, Hi>& out, const json& in, LoadContext& ctx,
                     const std::string& path) {
        T read = out.value;
        const std::size_t before = ctx.errors().size();
        Codec<T>::load(read, in, ctx, path);
        if (ctx.errors().size() != before) return;
        if (!(read >= Lo && read <= Hi)) {
            ctx.error(path, "expected a number from " + format_number(Lo) + " to " +
                                format_number(Hi) + ", got " + in.dump());
            return;
        }
        out.value = read;
    }
    static json save(const Bounded<T, Lo, Hi>& v) { return Codec<T>::save(v.value); }
    static std::string inspect(const Bounded<T, Lo, Hi>& v) { return Codec<T>::inspect(v.value); }
};

}  // namespace lf
