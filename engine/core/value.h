// Value: the small variant that crosses the by-name boundary (button arguments, published
// operations, send-message arguments, scenario steps).
#pragma once

#include <string>
#include <variant>

namespace lf {

using Value = std::variant<std::monostate, int, float, std::string, bool>;

enum class ValueKind { none, integer, number, text, boolean };

inline ValueKind kind_of(const Value& value) {
    return static_cast<ValueKind>(value.index());
}
const char* kind_name(ValueKind kind);
std::string to_string(const Value& value);

}  // namespace lf
