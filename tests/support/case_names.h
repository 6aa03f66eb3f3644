// Readable names for the cases of parameterised tests: gtest allows letters, digits and '_'.
// Each case struct also has a PrintTo, or gtest lists it as its raw bytes (addresses included).
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace lf::test {

// "Police_Rocket_Gunner(Clone)" -> "Police_Rocket_Gunner_Clone_".
inline std::string case_name(std::string_view text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "Empty" : name;
}

// -9.5 -> "Minus9_5".
inline std::string case_name(double number) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", number < 0 ? -number : number);
    return (number < 0 ? "Minus" : "") + case_name(std::string_view(text));
}

}  // namespace lf::test
