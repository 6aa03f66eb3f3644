// Sound_Controller: the newer sound manager. One lives for the whole run: the first one placed
// in a scene keeps itself across loads and registers in Game_Controller; later copies remove
// themselves. Its sounds ask the settings holder whether sound is on as they play.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

class Sound_Controller : public lf::Behaviour {
  public:
    lf::Ref<lf::AudioSource> ref_AudioSourceBG;
    lf::Ref<lf::AudioSource> ref_audio;
    lf::ClipRef ButtonSound;

    void awake() override;

    // The button click, a one-shot of ButtonSound on ref_audio while sound is switched on.
    void _BtnSound();

    template <class V>
    static void fields(V& v) {
        v("ref_AudioSourceBG", &Sound_Controller::ref_AudioSourceBG);
        v("ref_audio", &Sound_Controller::ref_audio);
        v("ButtonSound", &Sound_Controller::ButtonSound);
        v("_instance", &Sound_Controller::_instance);
    }
    template <class V>
    static void operations(V& v) {
        v.op("_BtnSound", &Sound_Controller::_BtnSound);
    }
    static void reset_class_fields() { _instance.reset(); }

  private:
    static lf::Ref<Sound_Controller> _instance;
};
