// SniperHitSound: the short-lived object a bullet leaves where it hits. At its start (after the
// sound gate) it plays its impact clip once on its audio, and it removes itself `lifetime`
// seconds later.
#pragma once

#include "engine/scene/asset_ref.h"
#include "kits/sniper/sound_gate.h"

namespace lf::sniper {

class SniperHitSound : public SoundGated {
  public:
    ClipRef impact_sound;
    float lifetime = 2.0f;  // seconds until its object is removed

    void start() override;

    template <class V>
    static void fields(V& v) {
        gate_fields(v);
        v("impact_sound", &SniperHitSound::impact_sound);
        v("lifetime", &SniperHitSound::lifetime);
    }
};

}  // namespace lf::sniper
