// The field codecs of the UI data: fill amounts, and button and slider bindings.
#pragma once

#include <string>

#include "engine/scene/codec.h"
#include "engine/ui/ui.h"

namespace lf {

template <>
struct Codec<Fraction> {
    static void load(Fraction& out, const json& in, LoadContext& ctx, const std::string& path) {
        float amount = out.value;
        Codec<float>::load(amount, in, ctx, path);
        out.value = Fraction::clamped(amount);
    }
    static json save(const Fraction& v) { return v.value; }
    static std::string inspect(const Fraction& v) { return format_number(v.value); }
};

// Bindings load as records, then are checked against the registry once their target exists.
template <>
struct Codec<Binding> {
    static void load(Binding& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const Binding& v);
    static std::string inspect(const Binding& v) { return save(v).dump(); }
};

template <>
struct Codec<SliderBinding> {
    static void load(SliderBinding& out, const json& in, LoadContext& ctx, const std::string& path);
    static json save(const SliderBinding& v) { return Codec<Binding>::save(v); }
    static std::string inspect(const SliderBinding& v) { return save(v).dump(); }
};

}  // namespace lf
