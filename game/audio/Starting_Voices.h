// Starting_Voices: the opening voice-over, 2 s of game time after it first becomes active. Its
// own audio source plays it; a source left without a clip takes the next entry of the sound
// manager's voice-over rotation instead.
#pragma once

#include "engine/core/component.h"

class Starting_Voices : public lf::Behaviour {
  public:
    void awake() override;
    void playVoices();

    template <class V>
    static void operations(V& v) {
        v.op("playVoices", &Starting_Voices::playVoices);
    }
};
