/*
 * Adds the saved-state controller, the store wallet and the daily reward to a type registry. The
 * actor, audio, menu and mission headers are here because the templates need complete types; their
 * classes are not registered here.
 */
#include "game/core/core_types.h"

#include "engine/scene/register.h"
// Game_Controller's registered references need every type they name complete.
#include "game/actors/LookAtPlayer.h"
#include "game/audio/Constants.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Daily_Reward.h"
#include "game/core/Game_Controller.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Level_SelectionUI.h"
#include "game/menu/MainMenuUI.h"
#include "game/menu/Mission_SelectionUI.h"
#include "game/menu/Store_ScreenUI.h"
#include "game/menu/TopBarUI.h"
#include "game/menu/UIScreens.h"
#include "game/mission/GameController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/UI_helpingHand.h"

void register_core_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    // The registered string is separate from the C++ name, so renaming a class does not rename it
    // here.
    register_type<Game_Controller>(registry, "Game_Controller");
    register_type<Store_Inventroy>(registry, "Store_Inventroy");
    register_type<Daily_Reward>(registry, "Daily_Reward");
}
