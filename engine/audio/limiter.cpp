#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace lf {

Limiter::Limiter(int rate, int channels, LimiterSettings settings)
    : settings_(settings),
      channels_(std::max(channels, 1)),
      window_(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(settings.lookahead * static_cast<float>(rate))))),
      // Three time constants in the release: back to 95 % of the way by its end.
      release_step_(1.0f -
                    std::exp(-3.0f / std::max(settings.release * static_cast<float>(rate), 1.0f))),
      delayed_(window_ * static_cast<std::size_t>(channels_), 0.0f),
      minima_(window_, 1.0f),
      minima_sum_(static_cast<double>(window_)) {}

void Limiter::process(float* samples, std::size_t frames) {
    const auto width = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f, ++at_) {
        float* frame = samples + f * width;
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::abs(frame[c]));
        const float needed = peak > settings_.ceiling ? settings_.ceiling / peak : 1.0f;
        // The lowest gain any frame of the window needs: each frame that leaves is covered by
        // every window that holds it, so the average of the last windows' minima turns it down
        // in a ramp and never by less than it needs.
        while (!lowest_.empty() && lowest_.back().second >= needed) lowest_.pop_back();
        lowest_.emplace_back(at_, needed);
        if (lowest_.front().first + window_ <= at_) lowest_.pop_front();
        const std::size_t slot = at_ % window_;
        minima_sum_ += lowest_.front().second - minima_[slot];
        minima_[slot] = lowest_.front().second;
        const float ramp = static_cast<float>(minima_sum_ / static_cast<double>(window_));
        gain_ = ramp < gain_ ? ramp : gain_ + (ramp - gain_) * release_step_;
        // In goes this frame; out goes the one that came in delay() frames ago, with that gain.
        float* stored = delayed_.data() + slot * width;
        for (std::size_t c = 0; c < width; ++c) stored[c] = std::isnan(frame[c]) ? 0.0f : frame[c];
        const float* leaving = delayed_.data() + ((at_ + 1) % window_) * width;
        for (std::size_t c = 0; c < width; ++c)
            frame[c] = std::clamp(leaving[c] * gain_, -settings_.ceiling, settings_.ceiling);
    }
}

}  // namespace lf
