/*
 * Turns values and their kinds into text, picking the wording by the kind or by the type the
 * variant holds; an empty value prints as an empty string.
 */
#include "engine/core/value.h"

#include <sstream>

namespace lf {

const char* kind_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::none:
            return "nothing";
        case ValueKind::integer:
            return "an integer";
        case ValueKind::number:
            return "a number";
        case ValueKind::text:
            return "a text";
        case ValueKind::boolean:
            return "true or false";
    }
    return "?";
}

std::string to_string(const Value& value) {
    struct Print {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        // Stream formatting keeps six significant digits and drops trailing zeros: 0.5 prints as
        // 0.5, where std::to_string would give 0.500000.
        std::string operator()(float v) const {
            std::ostringstream out;
            out << v;
            return out.str();
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Print{}, value);
}

}  // namespace lf
