#include "game/audio/Constants.h"

#include "game/core/Persistent_Singleton.h"

lf::Ref<Constants> Constants::_instance;

void Constants::awake() {
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_Constants);
}
