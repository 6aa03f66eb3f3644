#include "game/menu/BaseUI.h"

#include "engine/core/world.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/menu/Click_Pattern.h"

void Play_Button_Sound() {
    // A menu opened without its sound manager still works, silently.
    if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get())
        sound->_BtnSound();
}

void BaseUI::ButtonClicked(std::string name) {
    Start_Click<BaseUI, std::string>(*this, nullptr, std::move(name));
}
