// LegacyAnimation: the older, state-machine-free animation component: named clips with their
// lengths, a default clip, one clip playing at a time. Playing a clip that already plays does
// not restart it; a clip that neither loops nor holds ends after its length (scaled time × its
// speed); with play_automatically the default clip starts each time the component is enabled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace lf {

struct AnimationClipInfo {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    bool hold = false;  // a clip that does not loop stays on its last frame until stopped

    template <class V>
    static void fields(V& v) {
        v("name", &AnimationClipInfo::name);
        v("length", &AnimationClipInfo::length);
        v("loop", &AnimationClipInfo::loop);
        v("hold", &AnimationClipInfo::hold);
        v("speed", &AnimationClipInfo::speed);
    }
};

class LegacyAnimation : public Behaviour {
  public:
    std::vector<AnimationClipInfo> clips;
    std::string clip;  // the default clip's name
    bool play_automatically = true;

    // Starts the named clip from its beginning, stopping any other; false (and an error line)
    // for a clip that is not in the list.
    bool play(const std::string& name);
    // The default clip; false when there is none.
    bool play_default();
    void stop();
    bool is_playing() const { return playing_.has_value(); }
    bool is_playing(std::string_view name) const;
    const std::optional<std::string>& playing() const { return playing_; }
    // Seconds into the playing clip; 0 when none plays.
    double time() const { return playing_ ? time_ : 0.0; }

    void on_enable() override;
    void update() override;

    template <class V>
    static void fields(V& v) {
        v("clips", &LegacyAnimation::clips);
        v("clip", &LegacyAnimation::clip);
        v("play_automatically", &LegacyAnimation::play_automatically);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Play", &LegacyAnimation::play_default);
        v.op("PlayClip", &LegacyAnimation::play);
        v.op("Stop", &LegacyAnimation::stop);
        v.op("IsPlaying",
             static_cast<bool (LegacyAnimation::*)() const>(&LegacyAnimation::is_playing));
    }

  private:
    const AnimationClipInfo* find(std::string_view name) const;

    std::optional<std::string> playing_;
    double time_ = 0.0;
};

}  // namespace lf
