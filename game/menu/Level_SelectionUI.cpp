#include "game/menu/Level_SelectionUI.h"

#include "game/core/Game_Controller.h"

void Level_SelectionUI::awake() {
    Game_Controller& game = Game_Controller::Instance();
    game.ref_Level_SelectionUI = *this;
    game.totalLevels = static_cast<int>(ref_total_levels.size());
}
