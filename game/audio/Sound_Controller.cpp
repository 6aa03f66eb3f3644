#include "game/audio/Sound_Controller.h"

#include "game/core/Persistent_Singleton.h"

lf::Ref<Sound_Controller> Sound_Controller::_instance;

void Sound_Controller::awake() {
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_soundController);
}
