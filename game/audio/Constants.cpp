/*
 * Keeps the settings in the saved preferences and mirrors the two audio switches into the audio
 * service's mix. The switch setters store the value first and then call Sync_Audio_Mix, which
 * reads it back through the getters, so the mix follows what is stored. The sound manager is
 * called last, when the new mix is already set.
 */
#include "game/audio/Constants.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Persistent_Singleton.h"
#include "game/core/Saved_Keys.h"

lf::Ref<Constants> Constants::_instance;
bool Constants::isValidPurchase = false;
bool Constants::isDialougeScreen = false;

namespace {

int Stored_Switch(int value) {
    // Caps only the top: 5 becomes 1, while 0, 1 and negative values pass unchanged. The getters
    // read anything but 0 as off.
    return value < 2 ? value : 1;
}

}  // namespace

void Constants::awake() {
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_Constants);
    // A later copy is not the registered instance, so it leaves the mix alone.
    if (_instance.get() == this) Sync_Audio_Mix();
}

void Constants::Sync_Audio_Mix() {
    auto& audio = lf::world().service<lf::AudioService>();
    lf::AudioMix mix = audio.mix();
    mix.effects_on = _Get_Sound_Status();
    mix.music_on = _Get_Music_Status();
    audio.set_mix(mix);
}

void Constants::_Set_Sensitivity_Bar(float value) {
    lf::world().prefs().set_float(Saved_Keys::Rotation_Sensitivity, value);
}

float Constants::_Get_Sensitivity_Bar() {
    return lf::world().prefs().get_float(Saved_Keys::Rotation_Sensitivity, 0.5f);
}

void Constants::_Set_Sound_Status(int soundValue) {
    lf::world().prefs().set_int(Saved_Keys::SoundValue, Stored_Switch(soundValue));
    Sync_Audio_Mix();
    if (Sound_Controller* sounds = Game_Controller::Instance().ref_soundController.get())
        sounds->_BtnSound();
}

bool Constants::_Get_Sound_Status() {
    // With nothing saved yet the default 0 reads as on.
    return lf::world().prefs().get_int(Saved_Keys::SoundValue, 0) == 0;
}

void Constants::_Set_Music_Status(int musicValue) {
    lf::world().prefs().set_int(Saved_Keys::MusicValue, Stored_Switch(musicValue));
    Sync_Audio_Mix();
    Sound_Controller* sounds = Game_Controller::Instance().ref_soundController.get();
    if (!sounds) return;
    // Testing the raw argument agrees with the stored value, because Stored_Switch never turns a
    // nonzero value into 0.
    if (musicValue != 0) {
        if (lf::AudioSource* music = sounds->ref_AudioSourceBG.get()) music->stop();
    } else {
        sounds->Play_backGroundMusic();
    }
}

bool Constants::_Get_Music_Status() {
    return lf::world().prefs().get_int(Saved_Keys::MusicValue, 0) == 0;
}
