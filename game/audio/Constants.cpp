#include "game/audio/Constants.h"

#include "engine/store/prefs.h"
#include "game/core/Persistent_Singleton.h"
#include "game/core/Saved_Keys.h"

lf::Ref<Constants> Constants::_instance;
bool Constants::isValidPurchase = false;
bool Constants::isDialougeScreen = false;

void Constants::awake() {
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_Constants);
}

bool Constants::_Get_Sound_Status() {
    return lf::world().prefs().get_int(Saved_Keys::SoundValue, 0) == 0;
}
