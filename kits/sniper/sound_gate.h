// The sniper kit's sound gate: each of its components mutes its audio source when it starts
// unless the legacy sound switch "enableSound" is saved as 1. The switch is read once, at that
// start; a later change of the switch leaves the component's audio as it is.
#pragma once

#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lf {
class Prefs;
}

namespace lf::sniper {

inline constexpr std::string_view sound_switch_key = "enableSound";

// An absent switch counts as on: the legacy sound manager treats it so and writes 1 for it at
// its own start, so a sniper component starting before that manager must not go silent.
bool sound_switch_on(const Prefs& prefs);

// The shared part of the gun, the bullet and the hit sound: an audio source (none set: the one
// on the component's own object) that start() gates.
class SoundGated : public Behaviour {
  public:
    Ref<AudioSource> audio;

    void start() override;

  protected:
    template <class V>
    static void gate_fields(V& v) {
        v("audio", &SoundGated::audio);
    }
};

}  // namespace lf::sniper
