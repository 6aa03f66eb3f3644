#include "game/audio/Sound_Controller.h"

#include "game/audio/Constants.h"
#include "game/core/Persistent_Singleton.h"

lf::Ref<Sound_Controller> Sound_Controller::_instance;

void Sound_Controller::awake() {
    // Music and one-shots share the object's own source.
    ref_AudioSourceBG = game_object().get_component<lf::AudioSource>();
    ref_audio = ref_AudioSourceBG;
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_soundController);
}

void Sound_Controller::_BtnSound() {
    Constants* settings = Game_Controller::Instance().ref_Constants.get();
    if (!settings || !settings->_Get_Sound_Status()) return;
    if (lf::AudioSource* audio = ref_audio.get()) audio->play_one_shot(ButtonSound);
}
