#include "game/menu/Mission_SelectionUI.h"

#include "game/core/Game_Controller.h"

void Mission_SelectionUI::awake() {
    Game_Controller& game = Game_Controller::Instance();
    game.ref_Mission_SelectionUI = *this;
    game.totalMissions = static_cast<int>(ref_total_missions.size());
}
