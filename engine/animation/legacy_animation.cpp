/*
 * Plays one named clip at a time: play() selects it, update() advances its clock, and stop() or
 * the end of a clip that neither loops nor holds clears it. The playing clip is kept by name and
 * looked up again on each update, so the list may change meanwhile.
 */
#include "engine/animation/legacy_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/codec.h"

namespace lf {

namespace {

// Frame times are sums of 1/60 s; a clip that has reached its length up to this has ended.
constexpr double time_epsilon = 1e-9;

}  // namespace

const AnimationClipInfo* LegacyAnimation::find(std::string_view name) const {
    for (const auto& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool LegacyAnimation::play(const std::string& name) {
    if (!find(name)) {
        error_log("animation " + game_object().path() + " has no clip " + quote(name));
        return false;
    }
    if (playing_ == name) return true;
    playing_ = name;
    time_ = 0.0;
    return true;
}

bool LegacyAnimation::play_default() {
    return !clip.empty() && play(clip);
}

void LegacyAnimation::stop() {
    playing_.reset();
    time_ = 0.0;
}

bool LegacyAnimation::is_playing(std::string_view name) const {
    return playing_ && *playing_ == name;
}

void LegacyAnimation::on_enable() {
    if (play_automatically) play_default();
}

void LegacyAnimation::update() {
    if (!playing_) return;
    const AnimationClipInfo* info = find(*playing_);
    if (!info) {  // the list changed under the playing clip
        stop();
        return;
    }
    time_ += world().delta_time() * info->speed;
    // Thirty frames of 1/60 s may add up to just under 0.5; without the epsilon a 0.5 s clip could
    // run one frame longer.
    if (time_ + time_epsilon < info->length) return;
    if (info->hold && !info->loop) {
        time_ = info->length;
    } else if (!info->loop) {
        stop();
    } else if (info->length > 0.0f) {
        // 1.6 s into a 1.5 s clip becomes 0.1 s. A zero length would make fmod return NaN.
        time_ = std::fmod(time_, static_cast<double>(info->length));
    }
}

}  // namespace lf
