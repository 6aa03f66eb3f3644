#include "game/menu/UIScreens.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "game/core/Game_Controller.h"
#include "game/menu/ActionHandler.h"

void UIScreens::awake() {
    screenList.clear();
    Game_Controller::Instance().ref_UIScreens = *this;
}

void UIScreens::on_enable() {
    ActionHandler::ref_UIScreens.subscribe(*this, &UIScreens::setScreen);
}

void UIScreens::update() {
    // After the first frame, once every screen and the top bar have started, so the switch
    // swaps the bar's buttons as a click would.
    int& back_to = Game_Controller::Instance().menu_Return_Screen;
    if (back_to == 0) return;
    const int screen = back_to;
    back_to = 0;
    setScreen(screen);
}

void UIScreens::on_disable() {
    ActionHandler::ref_UIScreens.unsubscribe(*this, &UIScreens::setScreen);
}

void UIScreens::Show(int screen, bool visible) {
    if (screen < 0 || static_cast<std::size_t>(screen) >= ref_screens.size()) return;
    if (lf::GameObject* panel = ref_screens[static_cast<std::size_t>(screen)].get())
        panel->set_active(visible);
}

void UIScreens::setScreen(int screenIndex) {
    // A number with no panel would leave the menu half switched; refuse it whole.
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= ref_screens.size()) {
        lf::error_log("UIScreens: no screen " + std::to_string(screenIndex));
        return;
    }
    prev_Screen = current_Screen;
    current_Screen = screenIndex;
    Show(prev_Screen, false);
    Show(screenIndex, true);
    if (std::find(screenList.begin(), screenList.end(), prev_Screen) == screenList.end() &&
        screenIndex != prev_Screen) {
        screenList.push_back(prev_Screen);
    }
}

void UIScreens::BackPressed() {
    // With no history there is nowhere to go back to; the shown screen stays.
    if (screenList.empty()) return;
    prev_Screen = current_Screen;
    Show(current_Screen, false);
    const std::size_t last = screenList.size() - 1;
    current_Screen = screenList[last];
    Show(current_Screen, true);
    screenList.erase(std::find(screenList.begin(), screenList.end(), current_Screen));
}
