#include "game/game_types.h"

#include "engine/scene/register.h"
#include "game/actors/LookAtPlayer.h"
#include "game/audio/Constants.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/BaseUI.h"
#include "game/menu/Level_SelectionUI.h"
#include "game/menu/MainMenuUI.h"
#include "game/menu/Mission_SelectionUI.h"
#include "game/menu/Store_ScreenUI.h"
#include "game/menu/TopBarUI.h"
#include "game/menu/UIScreens.h"
#include "game/mission/GameController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/UI_helpingHand.h"

void register_game_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<Game_Controller>(registry, "Game_Controller");
    register_type<Sound_Controller>(registry, "Sound_Controller");
    register_type<Constants>(registry, "Constants");
    register_type<ActionHandler>(registry, "ActionHandler");
    register_type<UIScreens>(registry, "UIScreens");
    register_type<BaseUI>(registry, "BaseUI");
    register_type<Mission_SelectionUI>(registry, "Mission_SelectionUI");
    register_type<Level_SelectionUI>(registry, "Level_SelectionUI");
    register_type<Store_Inventroy>(registry, "Store_Inventroy");
    register_type<Store_ScreenUI>(registry, "Store_ScreenUI");
    register_type<MainMenuUI>(registry, "MainMenuUI");
    register_type<TopBarUI>(registry, "TopBarUI");
    register_type<GameController>(registry, "GameController");
    register_type<UI_helpingHand>(registry, "UI_helpingHand");
    register_type<GamePlayCanvasPanel>(registry, "GamePlayCanvasPanel");
    register_type<LookAtPlayer>(registry, "LookAtPlayer");
}
