#include "game/menu/TopBarUI.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/MainMenuUI.h"
#include "game/menu/UIScreens.h"

void TopBarUI::awake() {
    // Registered as it wakes: the main menu swaps this bar's buttons from its first hooks on.
    Game_Controller::Instance().ref_TopBarUI = *this;
}

void TopBarUI::on_enable() {
    ActionHandler::ref_UpdateUI.subscribe(*this, &TopBarUI::UpdateTopbar);
}

void TopBarUI::on_disable() {
    ActionHandler::ref_UpdateUI.unsubscribe(*this, &TopBarUI::UpdateTopbar);
}

void TopBarUI::start() {
    // A menu just loaded has no purchase dialog open: the video offer's Back reloads the menu
    // with the store's dialog still up, and the flag must not keep this bar dead ever after.
    Constants::isDialougeScreen = false;
    UpdateTopbar();
}

void TopBarUI::ButtonClicked(std::string name) {
    if (Constants::isDialougeScreen) return;
    Start_Click(*this, &TopBarUI::Bar_Button, std::move(name));
}

void TopBarUI::Bar_Button(std::string name) {
    Game_Controller& game = Game_Controller::Instance();
    if (name == "Back") {
        if (UIScreens* screens = game.ref_UIScreens.get()) screens->BackPressed();
    } else if (name == "Store") {
        if (UIScreens* screens = game.ref_UIScreens.get()) screens->setScreen(3);
    } else if (name == "Exit") {
        if (MainMenuUI* menu = game.ref_MainMenuUI.get()) menu->ButtonClicked("Exit");
    } else if (name == "Achivements") {
        if (lf::GameObject* panel = AchievementsPanel.get()) panel->set_active(true);
    } else if (name == "LeaderBoard") {
        if (lf::GameObject* panel = LeaderboardPanel.get()) panel->set_active(true);
    }
}

void TopBarUI::UpdateTopbar() {
    lf::Prefs& prefs = lf::world().prefs();
    if (lf::Text* gold = Gold_text.get())
        gold->text = std::to_string(prefs.get_int(Saved_Keys::Gold, 0));
    if (lf::Text* gems = Gems_Text.get())
        gems->text = std::to_string(prefs.get_int(Saved_Keys::Gems, 0));
}

void TopBarUI::ChangeButton() {
    lf::GameObject* exit = ExitButton.get();
    lf::GameObject* back = BackButton.get();
    const bool exit_shown = exit && exit->active_self();
    if (exit) exit->set_active(!exit_shown);
    if (back) back->set_active(exit_shown);
}
