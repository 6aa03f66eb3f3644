// LookupTime: what the world's finds (by name, path, tag and type) cost, summed while a
// benchmark asks for it; with nobody asking, a find pays one test of a null pointer.
#pragma once

#include <chrono>
#include <cstdint>

namespace lf {

struct LookupTime {
    double seconds = 0.0;
    std::uint64_t calls = 0;
};

class LookupTimer {
  public:
    explicit LookupTimer(LookupTime* into) : into_(into) {
        if (into_) started_ = std::chrono::steady_clock::now();
    }
    ~LookupTimer() {
        if (!into_) return;
        into_->seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        ++into_->calls;
    }
    LookupTimer(const LookupTimer&) = delete;
    LookupTimer& operator=(const LookupTimer&) = delete;

  private:
    LookupTime* into_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace lf
