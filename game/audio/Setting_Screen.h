// Setting_Screen: the newer menu's settings dialog — a sensitivity slider and the sound and
// music switches, whose pictures follow the settings holder. Its buttons hand their names to
// ButtonClicked and take the click pattern: sound, 0.1 s, then act.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"

class Setting_Screen : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> Sound_btn;
    lf::Ref<lf::GameObject> Music_btn;
    lf::SpriteRef OnSprite;
    lf::SpriteRef OffSprite;
    lf::Ref<lf::Slider> sensitivity_Slider;

    void awake() override;
    void on_enable() override;

    void ChangeSprite();
    void Set_Sensitivity();
    void ButtonClicked(std::string name);

    template <class V>
    static void fields(V& v) {
        v("Sound_btn", &Setting_Screen::Sound_btn);
        v("Music_btn", &Setting_Screen::Music_btn);
        v("OnSprite", &Setting_Screen::OnSprite);
        v("OffSprite", &Setting_Screen::OffSprite);
        v("sensitivity_Slider", &Setting_Screen::sensitivity_Slider);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ChangeSprite", &Setting_Screen::ChangeSprite);
        v.op("Set_Sensitivity", &Setting_Screen::Set_Sensitivity);
        v.op("ButtonClicked", &Setting_Screen::ButtonClicked);
    }

  private:
    void Act(std::string name);
    void ShowSwitch(const lf::Ref<lf::GameObject>& button, bool on);
};
