// Game_Controller: the one game-wide place every scene reaches. It carries the player's choice
// of mission and level from the menu into the mission scene, holds the behaviours of the current
// scenes that registered themselves, and owns the level and mission progression rules.
#pragma once

#include "engine/core/ref.h"
#include "game/core/Singleton.h"

class Sound_Controller;
class Constants;
class UIScreens;
class Mission_SelectionUI;
class Level_SelectionUI;
class Store_Inventroy;
class Store_ScreenUI;
class MainMenuUI;
class TopBarUI;
class GameController;
class UI_helpingHand;
class LookAtPlayer;
class GamePlayCanvasPanel;

class Game_Controller : public Singleton<Game_Controller> {
  public:
    lf::Ref<Sound_Controller> ref_soundController;
    lf::Ref<Constants> ref_Constants;
    lf::Ref<UIScreens> ref_UIScreens;
    lf::Ref<Mission_SelectionUI> ref_Mission_SelectionUI;
    lf::Ref<Level_SelectionUI> ref_Level_SelectionUI;
    lf::Ref<Store_Inventroy> ref_Store_Inventory;
    lf::Ref<Store_ScreenUI> ref_Store_ScreenUI;
    lf::Ref<MainMenuUI> ref_MainMenuUI;
    lf::Ref<TopBarUI> ref_TopBarUI;
    lf::Ref<GameController> ref_gameController;
    lf::Ref<UI_helpingHand> ref_UIHelpingHand;
    // Copied from the selection screens when they register, so the counts stay readable after
    // the menu scene is gone; until then (0) the counts are the game's settings.
    int totalMissions = 0;
    int totalLevels = 0;
    int selected_Mission = 1;
    int selected_Level = 1;
    // Whether the running mission was opened by the legacy menu's region loader, which decides
    // the results screen at its end. Not saved: it lasts as long as the process.
    bool isFromLegacyMenu = false;
    // The newer menu's screen to show again when its scene reloads under the player (the video
    // offer's Back), so the player lands where they were; 0 is the main menu.
    int menu_Return_Screen = 0;
    lf::Ref<LookAtPlayer> ref_BombStatus;
    lf::Ref<GamePlayCanvasPanel> ref_GamePlayCanvas;

    int getAailableMissions();
    int getTotalMissions();
    int getTotalLevels();
    int getAvailableLevels();
    void unlockNextMission();
    void unlockMissionNO(int index);
    void unlockNextLevel();

    template <class V>
    static void fields(V& v) {
        v("ref_soundController", &Game_Controller::ref_soundController);
        v("ref_Constants", &Game_Controller::ref_Constants);
        v("ref_UIScreens", &Game_Controller::ref_UIScreens);
        v("ref_Mission_SelectionUI", &Game_Controller::ref_Mission_SelectionUI);
        v("ref_Level_SelectionUI", &Game_Controller::ref_Level_SelectionUI);
        v("ref_Store_Inventory", &Game_Controller::ref_Store_Inventory);
        v("ref_Store_ScreenUI", &Game_Controller::ref_Store_ScreenUI);
        v("ref_MainMenuUI", &Game_Controller::ref_MainMenuUI);
        v("ref_TopBarUI", &Game_Controller::ref_TopBarUI);
        v("ref_gameController", &Game_Controller::ref_gameController);
        v("ref_UIHelpingHand", &Game_Controller::ref_UIHelpingHand);
        v("totalMissions", &Game_Controller::totalMissions);
        v("totalLevels", &Game_Controller::totalLevels);
        v("selected_Mission", &Game_Controller::selected_Mission);
        v("selected_Level", &Game_Controller::selected_Level);
        v("isFromLegacyMenu", &Game_Controller::isFromLegacyMenu);
        v("ref_BombStatus", &Game_Controller::ref_BombStatus);
        v("ref_GamePlayCanvas", &Game_Controller::ref_GamePlayCanvas);
        v("_instance", &Singleton<Game_Controller>::_instance);
    }

    template <class V>
    static void operations(V& v) {
        v.op("getAailableMissions", &Game_Controller::getAailableMissions);
        v.op("getTotalMissions", &Game_Controller::getTotalMissions);
        v.op("getTotalLevels", &Game_Controller::getTotalLevels);
        v.op("getAvailableLevels", &Game_Controller::getAvailableLevels);
        v.op("unlockNextMission", &Game_Controller::unlockNextMission);
        v.op("unlockMissionNO", &Game_Controller::unlockMissionNO);
        v.op("unlockNextLevel", &Game_Controller::unlockNextLevel);
    }

    static void reset_class_fields() { _instance.reset(); }
};
