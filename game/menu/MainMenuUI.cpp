#include "game/menu/MainMenuUI.h"

#include "engine/core/world.h"
#include "game/core/Game_Controller.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/TopBarUI.h"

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
    invoke(&MainMenuUI::ShowChart, 1.0);
    Hide(Video_Dialouge);
    Hide(SettingDialouge);
    Hide(ExitDialouge);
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

void MainMenuUI::ShowChart() {}

void MainMenuUI::showInterstitail() {}
