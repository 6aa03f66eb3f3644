// Saved totals (coins, points, counts) are 32-bit ints: a sum stops at the edge of the range
// instead of wrapping round to the other sign.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int Saturated_Sum(int total, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
