// Random: the engine's one seedable generator and the two draws game code uses.
// The mapping from raw bits to ranges is our own so a seed gives the same run on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace lf {

class Random {
  public:
    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}

    void seed(std::uint64_t value) { engine_.seed(value); }

    // Integer in [lo, hi); lo when the range is empty.
    int range_int(int lo, int hi);
    // Float in [lo, hi], both ends included.
    float range_float(float lo, float hi);

  private:
    std::mt19937_64 engine_;
};

}  // namespace lf
