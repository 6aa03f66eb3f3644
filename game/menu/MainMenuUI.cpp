#include "game/menu/MainMenuUI.h"
#include "engine/store/prefs.h"
#include "game/core/Date_Text.h"
#include "game/core/Saved_Keys.h"

#include "engine/core/world.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/App_Store.h"
#include "game/core/Game_Controller.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/TopBarUI.h"
#include "game/services/Adwell_Ads.h"
#include "game/services/CheckForConnection.h"

namespace {

void Show(const lf::Ref<lf::GameObject>& object) {
    if (lf::GameObject* o = object.get()) o->set_active(true);
}

void Hide(const lf::Ref<lf::GameObject>& object) {
    if (lf::GameObject* o = object.get()) o->set_active(false);
}

}  // namespace

void MainMenuUI::awake() {
    // Registered as it wakes: the top bar forwards "Exit" here from its first click on.
    Game_Controller::Instance().ref_MainMenuUI = *this;
}

void MainMenuUI::CheckForConnection() {
    start_routine(::CheckForConnection());
}

void MainMenuUI::Swap_Top_Bar_Buttons() {
    if (TopBarUI* bar = Game_Controller::Instance().ref_TopBarUI.get()) bar->ChangeButton();
}

void MainMenuUI::on_enable() {
    if (!enable) return;
    Swap_Top_Bar_Buttons();
    enable = false;
    lf::debug_log("OnEnalbe called ");
}

void MainMenuUI::start() {
    // Started once the screens have settled: the screen switcher hides and shows this panel as
    // the scene opens, and a hidden panel's routines stop.
    CheckForConnection();
    invoke(&MainMenuUI::ShowChart, 1.0);
    Hide(Video_Dialouge);
    Hide(SettingDialouge);
    Hide(ExitDialouge);
    if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get())
        sound->Play_backGroundMusic();
}

void MainMenuUI::update() {
    if (!daily_Due.get()) return;
    // The daily panel's own test: a claim is possible once now is past the saved date.
    const lf::DateTime next =
        Parse_Date_Text(lf::world().prefs().get_string(Saved_Keys::FutureDate, ""));
    const bool due = lf::world().platform().clock.now() > next;
    if (daily_Due->active_self() != due) daily_Due->set_active(due);
}

void MainMenuUI::on_disable() {
    // The scene closing hides the menu too; then there is no bar left to swap.
    if (game_object().destroy_pending()) return;
    Swap_Top_Bar_Buttons();
    enable = true;
}

void MainMenuUI::ButtonClicked(std::string name) {
    const bool with_sound = name != "Exit";
    Start_Click(*this, &MainMenuUI::Menu_Button, std::move(name), with_sound);
}

void MainMenuUI::Menu_Button(std::string name) {
    if (name == "Play") {
        showInterstitail();
        ActionHandler::setUIScreen(1);
    } else if (name == "MoreApps" || name == "RateUs") {
        Open_App_Store_Page(App_Store_Page::Developer);
    } else if (name == "Game_Featured") {
        Open_App_Store_Page(App_Store_Page::Details);
    } else if (name == "Setting") {
        Show(SettingDialouge);
    } else if (name == "FreeCoins") {
        Show(Video_Dialouge);
    } else if (name == "Exit") {
        Show(ExitDialouge);
    } else if (name == "Daily_Reward") {
        Show(Daily_Panel);
    }
}

void MainMenuUI::ShowChart() {
    Show_Video_Ads();
    lf::debug_log("ShowChart");
}

void MainMenuUI::showInterstitail() {
    Show_Interstitial_Ads();
}
