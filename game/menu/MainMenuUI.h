// MainMenuUI: the newer menu's main screen (screen 0): play, settings, the rewarded-video offer,
// the daily reward, the exit dialog and the app-store pages. While it is hidden the top bar
// offers Back instead of Exit.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class MainMenuUI : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> SettingDialouge;
    lf::Ref<lf::GameObject> ExitDialouge;
    lf::Ref<lf::GameObject> Daily_Panel;
    // True while the main menu is hidden after having been shown.
    bool enable = false;
    lf::Ref<lf::GameObject> Video_Dialouge;
    // A mark on the daily reward's button while a reward is waiting to be claimed.
    lf::Ref<lf::GameObject> daily_Due;

    void awake() override;
    // Pings the probe address and, 8 s later, logs whether the network answered.
    void CheckForConnection();
    void on_enable() override;
    void start() override;
    void on_disable() override;
    void update() override;

    // "Exit" clicks without a sound: the top bar forwards it after its own click.
    void ButtonClicked(std::string name);
    void ShowChart();
    void showInterstitail();

    template <class V>
    static void fields(V& v) {
        v("SettingDialouge", &MainMenuUI::SettingDialouge);
        v("ExitDialouge", &MainMenuUI::ExitDialouge);
        v("Daily_Panel", &MainMenuUI::Daily_Panel);
        v("enable", &MainMenuUI::enable);
        v("Video_Dialouge", &MainMenuUI::Video_Dialouge);
        v("daily_Due", &MainMenuUI::daily_Due);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &MainMenuUI::ButtonClicked);
        v.op("ShowChart", &MainMenuUI::ShowChart);
        v.op("showInterstitail", &MainMenuUI::showInterstitail);
    }

  private:
    void Menu_Button(std::string name);
    void Swap_Top_Bar_Buttons();
};
