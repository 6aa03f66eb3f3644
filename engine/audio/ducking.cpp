#include "engine/audio/ducking.h"

#include <algorithm>

namespace lf {

float Ducking::step(bool voice_over, double seconds) {
    const float target = voice_over ? std::clamp(settings_.depth, 0.0f, 1.0f) : 1.0f;
    const float span = 1.0f - std::clamp(settings_.depth, 0.0f, 1.0f);
    const float time = voice_over ? settings_.attack : settings_.release;
    // A straight glide: the whole way from 1 to the depth takes `time`.
    const float most =
        time > 0.0f ? span * static_cast<float>(std::max(seconds, 0.0) / time) : span;
    gain_ = gain_ > target ? std::max(target, gain_ - most) : std::min(target, gain_ + most);
    return gain_;
}

}  // namespace lf
