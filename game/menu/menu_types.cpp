/*
 * Binds the menu's component classes to names in the registry the caller passes in. It keeps no
 * state of its own: the registry holds the result, and the calls do not use one another.
 */
#include "game/menu/menu_types.h"

#include "engine/scene/register.h"
#include "game/menu/AchievementsUI.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/BaseUI.h"
#include "game/menu/Exit_Screen.h"
#include "game/menu/LeaderboardUI.h"
#include "game/menu/Level_SelectionUI.h"
#include "game/menu/MainMenuUI.h"
#include "game/menu/Mission_SelectionUI.h"
#include "game/menu/Store_ScreenUI.h"
#include "game/menu/TopBarUI.h"
#include "game/menu/UIScreens.h"
#include "game/menu/Video_Screen.h"
#include "game/menu/Weapons_Screen.h"
#include "game/menu/loadingScene.h"

void register_menu_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    // The quoted name is separate from the C++ identifier, so renaming a class leaves it unchanged
    // until it is edited here too. A class added to this list also needs its header included
    // above, since the template argument must be a declared type.
    register_type<ActionHandler>(registry, "ActionHandler");
    register_type<UIScreens>(registry, "UIScreens");
    register_type<BaseUI>(registry, "BaseUI");
    register_type<Mission_SelectionUI>(registry, "Mission_SelectionUI");
    register_type<Level_SelectionUI>(registry, "Level_SelectionUI");
    register_type<Store_ScreenUI>(registry, "Store_ScreenUI");
    register_type<MainMenuUI>(registry, "MainMenuUI");
    register_type<TopBarUI>(registry, "TopBarUI");
    register_type<Weapons_Screen>(registry, "Weapons_Screen");
    register_type<Exit_Screen>(registry, "Exit_Screen");
    register_type<Video_Screen>(registry, "Video_Screen");
    register_type<loadingScene>(registry, "loadingScene");
    register_type<AchievementsUI>(registry, "AchievementsUI");
    register_type<LeaderboardUI>(registry, "LeaderboardUI");
}
