/*
 * Decides whether a value a scenario expects matches the one a field shows, and writes values out
 * as text. field_text_matches reads both sides as numbers, then as JSON, then as trimmed text, and
 * the first reading that fits both decides. Numbers inside JSON share numbers_match with plain
 * ones, except that two integers must be equal.
 */
#include "app/scenario/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/scenario/scenario_reader.h"
#include "engine/scene/codec.h"

namespace lf {

namespace {

bool json_matches(const nlohmann::json& expected, const nlohmann::json& shown) {
    if (expected.is_number() && shown.is_number()) {
        // Exact, because at 100000000 the tolerance of numbers_match is 10 and would accept
        // 100000001.
        if (expected.is_number_integer() && shown.is_number_integer()) return expected == shown;
        return numbers_match(expected.get<double>(), shown.get<double>());
    }
    // Has to follow the number branch: 1 and 1.0 differ in type yet match.
    if (expected.type() != shown.type()) return false;
    if (expected.is_array()) {
        return expected.size() == shown.size() &&
               std::equal(expected.begin(), expected.end(), shown.begin(), json_matches);
    }
    if (expected.is_object()) {
        if (expected.size() != shown.size()) return false;
        // With equal sizes, finding each expected key also rules out extra keys in shown.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto other = shown.find(it.key());
            if (other == shown.end() || !json_matches(*it, *other)) return false;
        }
        return true;
    }
    return expected == shown;
}

}  // namespace

using scenario_reading::number_value;
using scenario_reading::trim;

bool numbers_match(double a, double b) {
    // Absolute below 1, relative above: 1000 and 1000.00005 match, as 0.00005 is within 0.0001.
    return std::abs(a - b) <= 1e-7 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool field_text_matches(std::string_view expected, std::string_view shown) {
    expected = trim(expected);
    shown = trim(shown);
    // Numbers as a step writes them ("2.", "-0.5") against the field's shown number.
    const auto a = number_value(expected);
    const auto b = number_value(shown);
    if (a && b) {
        const auto as_double = [](const Value& v) {
            return kind_of(v) == ValueKind::integer ? static_cast<double>(std::get<int>(v))
                                                    : static_cast<double>(std::get<float>(v));
        };
        return numbers_match(as_double(*a), as_double(*b));
    }
    // The false makes bad JSON a discarded value instead of an exception, so bare words reach the
    // text comparison.
    const auto x = nlohmann::json::parse(expected, nullptr, false);
    const auto y = nlohmann::json::parse(shown, nullptr, false);
    if (!x.is_discarded() && !y.is_discarded()) return json_matches(x, y);
    return expected == shown;
}

std::string show_value(const Value& value) {
    if (kind_of(value) == ValueKind::text) return quote(std::get<std::string>(value));
    if (kind_of(value) == ValueKind::number) {
        // Shortest form that reads back as the same float, with a dot so it reads back as a float.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, std::get<float>(value)).ptr;
        std::string out(text, end);
        // "2" becomes "2.0"; "1e+20" stays, and the n leaves "inf" and "nan" alone.
        if (out.find_first_of(".en") == std::string::npos) out += ".0";
        return out;
    }
    if (kind_of(value) == ValueKind::none) return "nothing";
    return to_string(value);
}

}  // namespace lf
