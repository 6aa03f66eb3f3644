// Limiter: holds the sum of every voice under full scale, so that a voice-over landing on close
// fire is never clipped. A look-ahead peak limiter over interleaved float frames, the channels
// linked (both sides turn down together and the image does not wander): it sees each peak
// `lookahead` seconds before it plays, lowers the gain over that time so that the peak leaves at
// `ceiling`, and lets the gain back up over `release`. Below the ceiling it changes nothing but
// the delay.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace lf {

struct LimiterSettings {
    float ceiling = 0.891f;    // -1 dBFS
    float lookahead = 0.003f;  // seconds
    float release = 0.15f;     // seconds for the gain to come 95 % of the way back
};

class Limiter {
  public:
    Limiter(int rate, int channels, LimiterSettings settings = {});

    // In place: `frames` frames of `channels` samples each, out as they went in, `delay()`
    // frames later.
    void process(float* samples, std::size_t frames);
    std::size_t delay() const { return window_ - 1; }
    // The gain now, 0..1 (1: nothing is being held down).
    float gain() const { return gain_; }

  private:
    LimiterSettings settings_;
    int channels_;
    std::size_t window_;
    float release_step_;
    std::size_t at_ = 0;  // frames seen
    // Frames waiting to leave, and the gain each needs at least, newest last.
    std::vector<float> delayed_;
    std::deque<std::pair<std::size_t, float>> lowest_;  // rising minimum over the window
    std::vector<float> minima_;                         // the window's minimum, per frame
    double minima_sum_;
    float gain_ = 1.0f;
};

}  // namespace lf
