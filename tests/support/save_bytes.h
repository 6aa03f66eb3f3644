// What tests of saves compare: a file's bytes, read or written whole, and two stored values
// equal bit for bit (a NaN equal to a NaN).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "engine/store/prefs.h"

namespace lf::test {

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool same_value(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        return std::isnan(*x) ? std::isnan(y)
                              : std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(y);
    }
    return a == b;
}

}  // namespace lf::test
