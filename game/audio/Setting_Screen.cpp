/*
 * Keeps the settings dialog in step with the registered settings holder. Values are read from and
 * written to the holder at the moment of use and none are cached here, so without a holder the
 * dialog does nothing except close. Waking paints the switches, enabling reloads the slider, and
 * button names travel through ButtonClicked to Act.
 */
#include "game/audio/Setting_Screen.h"

#include "engine/core/world.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "game/menu/Click_Pattern.h"

namespace {

// The settings holder, when one is registered and still there.
Constants* Holder() {
    return Game_Controller::Instance().ref_Constants.get();
}

}  // namespace

void Setting_Screen::awake() {
    ChangeSprite();
}

void Setting_Screen::on_enable() {
    Constants* settings = Holder();
    lf::Slider* slider = sensitivity_Slider.get();
    // Set without notifying, so that loading the stored value does not count as the player moving
    // the slider.
    if (settings && slider) slider->set_value_without_notify(settings->_Get_Sensitivity_Bar());
}

void Setting_Screen::ShowSwitch(const lf::Ref<lf::GameObject>& button, bool on) {
    lf::GameObject* object = button.get();
    if (lf::Image* image = object ? object->get_component<lf::Image>() : nullptr)
        image->sprite = on ? OnSprite : OffSprite;
}

void Setting_Screen::ChangeSprite() {
    Constants* settings = Holder();
    if (!settings) return;
    ShowSwitch(Music_btn, settings->_Get_Music_Status());
    ShowSwitch(Sound_btn, settings->_Get_Sound_Status());
}

void Setting_Screen::Set_Sensitivity() {
    Constants* settings = Holder();
    lf::Slider* slider = sensitivity_Slider.get();
    if (settings && slider) settings->_Set_Sensitivity_Bar(slider->value);
}

void Setting_Screen::ButtonClicked(std::string name) {
    lf::debug_log("name is " + name);
    // The log line has to come first, because the name is moved away here.
    Start_Click(*this, &Setting_Screen::Act, std::move(name));
}

void Setting_Screen::Act(std::string name) {
    if (name == "OK") {
        // Handled before the holder is looked up, so OK closes the dialog even when no holder is
        // registered.
        game_object().set_active(false);
        return;
    }
    Constants* settings = Holder();
    if (!settings) return;
    if (name == "Sound") {
        settings->_Set_Sound_Status(settings->_Get_Sound_Status() ? 1 : 0);
        ChangeSprite();
    } else if (name == "Music") {
        settings->_Set_Music_Status(settings->_Get_Music_Status() ? 1 : 0);
        ChangeSprite();
    }
}
