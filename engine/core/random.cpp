#include "engine/core/random.h"

namespace lf {

int Random::range_int(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = engine_();
    while (bits >= limit) bits = engine_();
    return static_cast<int>(lo + static_cast<std::int64_t>(bits % span));
}

float Random::range_float(float lo, float hi) {
    // 24 random bits over 2^24 - 1 reach both ends of the range exactly.
    const double unit = static_cast<double>(engine_() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
}

}  // namespace lf
