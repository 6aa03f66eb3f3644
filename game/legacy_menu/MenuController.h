// MenuController: the legacy menu scene "Menu" whole. It drives the main menu, the levels screen
// with its region pages and mission panels, the store, health and settings panels, the quit
// prompt and the store links. Panels move through the widget kit's tweens in timed routines; a
// region or level button tells which one it is by its object name, read as a decimal number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/legacy_menu/Region_Pages.h"
#include "kits/widgets/widgets.h"

// The scene's buttons drive this component through its argument-free operations, so whatever a
// click means beyond the method called has to come from the pressed button's name or from the
// state fields at the end. Regions and mission panels are numbered from 1 in that state, while the
// lists count from 0.
class MenuController : public lf::Behaviour {
  public:
    using Objects = std::vector<lf::Ref<lf::GameObject>>;

    // Main menu, levels screen and mission panels.
    lf::Ref<lf::GameObject> menuPanel;
    lf::Ref<lf::GameObject> quitPanel;
    // The levels screen: this panel slides while levelsBG fades. The mission panels are separate
    // objects with slides of their own.
    lf::Ref<lf::GameObject> levelsPanel;
    lf::Ref<lf::GameObject> levelsBG;
    lf::Ref<lf::GameObject> missionLabel;
    // Shown as the last step of callTheScene, once the levels and menu panels are hidden.
    lf::Ref<lf::GameObject> loadingPanel;
    lf::Ref<lf::GameObject> logo;
    lf::Ref<lf::GameObject> playButton;
    // Must sit on an object that also has a SpringToTarget; without one, next and previous log an
    // error and do nothing more.
    lf::Ref<lf::widgets::ScrollView> levelsScrollView;
    // Entry 0 is region 1's panel. The length of this list is also the highest region number
    // levelmethod accepts.
    Objects MissionsPanels;
    // One list of lock objects per region, in level order starting at level 2, so entry 0 covers
    // level 2. A wrong order would show locks on the wrong levels without changing which ones can
    // be played.
    Objects lockSpritesLevels01;
    Objects lockSpritesLevels02;
    Objects lockSpritesLevels03;
    Objects lockSpritesLevels04;
    Objects lockSpritesLevels05;
    Objects lockSpritesLevels06;
    Objects lockSpritesLevels07;
    // Carries the short-lived pan tween; when it is not set, tweenPanel does nothing.
    lf::Ref<lf::GameObject> cameraUI;
    lf::Ref<lf::widgets::Label> pointsLabel;
    lf::Ref<lf::widgets::Label> healthLabel;

    // Store, health and settings panels.
    lf::Ref<lf::GameObject> storePanel;
    lf::Ref<lf::GameObject> HealthPanel;
    lf::Ref<lf::GameObject> storeBG;
    lf::Ref<lf::GameObject> storeWeaponsPanel;
    lf::Ref<lf::GameObject> storeMedicPanel;
    lf::Ref<lf::GameObject> popUp;
    lf::Ref<lf::GameObject> popup_m;
    lf::Ref<lf::GameObject> test;
    Objects weapon01Labels;
    Objects weapon02Labels;
    Objects weapon03Labels;
    Objects weapon04Labels;
    Objects weapon05Labels;
    Objects weapon06Labels;
    Objects weapon07Labels;
    lf::Ref<lf::GameObject> h1;
    lf::Ref<lf::GameObject> h2;
    lf::Ref<lf::GameObject> h3;
    lf::Ref<lf::GameObject> settingsPanel;
    // Holds a tenth of the saved rotation sensitivity.
    lf::Ref<lf::widgets::WidgetSlider> rotationSenstivitySlider;
    // Four objects for one switch, of which two are shown at a time; Set_Map_Switch picks them.
    lf::Ref<lf::GameObject> map01On;
    lf::Ref<lf::GameObject> map01Off;
    lf::Ref<lf::GameObject> map02On;
    lf::Ref<lf::GameObject> map02Off;

    // True while the settings panel is closed: the next settings click opens it.
    bool moveSettingsPanelDown = false;

    void awake() override;
    // Pings the probe address and, 8 s later, logs whether the network answered.
    void CheckForConnection();
    // Overwrites the screen state, so values given to those fields beforehand do not last. It also
    // sets the saved health to 0.
    void start() override;
    void update() override;

    void playMethod();
    void backToMenuMethod();
    // Slides the current mission panel out, switches it off and brings the levels panel back, with
    // the back key again meaning the levels screen.
    void backToLevels();
    // Serves both region buttons and paging. A name that is not a number, or a region with no
    // entry in MissionsPanels, leaves the current panel in place.
    void levelmethod();
    void nextMethod();
    void previousMethod();
    // One handler per region, because a level button's name gives only the level: a button named 3
    // wired to the second handler means level 3 of region 2.
    void levelMissionsMethod01();
    void levelMissionsMethod02();
    void levelMissionsMethod03();
    void levelMissionsMethod04();
    void levelMissionsMethod05();
    void levelMissionsMethod06();
    void levelMissionsMethod07();
    void backToRegionMethod();
    // Pans the UI camera along x with y and z at 0. The start is the given fromX, not the camera's
    // present position, so a camera standing elsewhere jumps there first.
    void tweenPanel(float fromX, float toX);
    void yesMethod();
    void noMethon();
    // Only writes a log line; start schedules it to run after 3 seconds.
    void ShowChart();

    void storeButtonMethod();
    void backToMenuFromStore();
    void healthButtonMethod();
    void backToMenuFromHealth();
    void weaponsStoreMethod();
    void unlockWeapon(int weaponPrice, Objects& currentWeapon,
                      const std::string& unlockedWeaponString);
    void medicKitMethod();
    void closePopUp();
    void closePopUpm();
    void close();
    // Opens or closes the settings panel, whichever moveSettingsPanelDown calls for.
    void settingMethod();
    // Saves ten times the slider's value: 0.35 is stored as 3.5. With no slider set, the save is
    // left alone.
    void rotationSenstivitySliderMethod();
    void mapSettingMethod();
    void moreGamesMethod();
    void moreGameMethod();
    void rateUsMethod();
    void Marrowfield();
    void Rotorvale();

    // Ties each name to its member, private state included. A new member that has to be reachable
    // by name needs its own line here.
    template <class V>
    static void fields(V& v) {
        v("menuPanel", &MenuController::menuPanel);
        v("quitPanel", &MenuController::quitPanel);
        v("levelsPanel", &MenuController::levelsPanel);
        v("levelsBG", &MenuController::levelsBG);
        v("missionLabel", &MenuController::missionLabel);
        v("loadingPanel", &MenuController::loadingPanel);
        v("logo", &MenuController::logo);
        v("playButton", &MenuController::playButton);
        v("levelsScrollView", &MenuController::levelsScrollView);
        v("MissionsPanels", &MenuController::MissionsPanels);
        v("lockSpritesLevels01", &MenuController::lockSpritesLevels01);
        v("lockSpritesLevels02", &MenuController::lockSpritesLevels02);
        v("lockSpritesLevels03", &MenuController::lockSpritesLevels03);
        v("lockSpritesLevels04", &MenuController::lockSpritesLevels04);
        v("lockSpritesLevels05", &MenuController::lockSpritesLevels05);
        v("lockSpritesLevels06", &MenuController::lockSpritesLevels06);
        v("lockSpritesLevels07", &MenuController::lockSpritesLevels07);
        v("cameraUI", &MenuController::cameraUI);
        v("pointsLabel", &MenuController::pointsLabel);
        v("healthLabel", &MenuController::healthLabel);
        v("storePanel", &MenuController::storePanel);
        v("HealthPanel", &MenuController::HealthPanel);
        v("storeBG", &MenuController::storeBG);
        v("storeWeaponsPanel", &MenuController::storeWeaponsPanel);
        v("storeMedicPanel", &MenuController::storeMedicPanel);
        v("popUp", &MenuController::popUp);
        v("popup_m", &MenuController::popup_m);
        v("test", &MenuController::test);
        v("weapon01Labels", &MenuController::weapon01Labels);
        v("weapon02Labels", &MenuController::weapon02Labels);
        v("weapon03Labels", &MenuController::weapon03Labels);
        v("weapon04Labels", &MenuController::weapon04Labels);
        v("weapon05Labels", &MenuController::weapon05Labels);
        v("weapon06Labels", &MenuController::weapon06Labels);
        v("weapon07Labels", &MenuController::weapon07Labels);
        v("h1", &MenuController::h1);
        v("h2", &MenuController::h2);
        v("h3", &MenuController::h3);
        v("settingsPanel", &MenuController::settingsPanel);
        v("rotationSenstivitySlider", &MenuController::rotationSenstivitySlider);
        v("map01On", &MenuController::map01On);
        v("map01Off", &MenuController::map01Off);
        v("map02On", &MenuController::map02On);
        v("map02Off", &MenuController::map02Off);
        v("moveSettingsPanelDown", &MenuController::moveSettingsPanelDown);
        // start gives this and the next four fields new values, mapIsOn from the saved map setting
        // and the others from constants.
        v("sceneCounter", &MenuController::sceneCounter);
        v("currentActiveMissionsPanel", &MenuController::currentActiveMissionsPanel);
        v("currentLevelClicked", &MenuController::currentLevelClicked);
        v("isNotFromNextPreviousButtons", &MenuController::isNotFromNextPreviousButtons);
        v("mapIsOn", &MenuController::mapIsOn);
    }
    // Lists the methods that can be called by name; none of them takes an argument. tweenPanel and
    // unlockWeapon, which do, are left to C++ callers.
    template <class V>
    static void operations(V& v) {
        v.op("playMethod", &MenuController::playMethod);
        v.op("backToMenuMethod", &MenuController::backToMenuMethod);
        v.op("backToLevels", &MenuController::backToLevels);
        v.op("levelmethod", &MenuController::levelmethod);
        v.op("nextMethod", &MenuController::nextMethod);
        v.op("previousMethod", &MenuController::previousMethod);
        v.op("levelMissionsMethod01", &MenuController::levelMissionsMethod01);
        v.op("levelMissionsMethod02", &MenuController::levelMissionsMethod02);
        v.op("levelMissionsMethod03", &MenuController::levelMissionsMethod03);
        v.op("levelMissionsMethod04", &MenuController::levelMissionsMethod04);
        v.op("levelMissionsMethod05", &MenuController::levelMissionsMethod05);
        v.op("levelMissionsMethod06", &MenuController::levelMissionsMethod06);
        v.op("levelMissionsMethod07", &MenuController::levelMissionsMethod07);
        v.op("backToRegionMethod", &MenuController::backToRegionMethod);
        v.op("yesMethod", &MenuController::yesMethod);
        v.op("noMethon", &MenuController::noMethon);
        v.op("ShowChart", &MenuController::ShowChart);
        v.op("storeButtonMethod", &MenuController::storeButtonMethod);
        v.op("backToMenuFromStore", &MenuController::backToMenuFromStore);
        v.op("healthButtonMethod", &MenuController::healthButtonMethod);
        v.op("backToMenuFromHealth", &MenuController::backToMenuFromHealth);
        v.op("weaponsStoreMethod", &MenuController::weaponsStoreMethod);
        v.op("medicKitMethod", &MenuController::medicKitMethod);
        v.op("closePopUp", &MenuController::closePopUp);
        v.op("closePopUpm", &MenuController::closePopUpm);
        v.op("close", &MenuController::close);
        v.op("settingMethod", &MenuController::settingMethod);
        v.op("rotationSenstivitySliderMethod", &MenuController::rotationSenstivitySliderMethod);
        v.op("mapSettingMethod", &MenuController::mapSettingMethod);
        v.op("moreGamesMethod", &MenuController::moreGamesMethod);
        v.op("moreGameMethod", &MenuController::moreGameMethod);
        v.op("rateUsMethod", &MenuController::rateUsMethod);
        v.op("Marrowfield", &MenuController::Marrowfield);
        v.op("Rotorvale", &MenuController::Rotorvale);
    }

  private:
    // Transitions: two steps with a wait of scaled game time between them.
    lf::Routine Menu_To_Levels();
    lf::Routine Levels_To_Menu();
    lf::Routine Panel_To_Levels();
    // Brings in whichever panel is current when its wait ends; levelmethod slides the old one out
    // beforehand.
    lf::Routine Show_Region_Panel();
    lf::Routine callTheScene();
    lf::Routine Menu_To_Store();
    lf::Routine Menu_To_Health();
    // Back from the store or the health screen; `panel` is the one that closes.
    lf::Routine Store_To_Menu(lf::Ref<lf::GameObject> panel);
    lf::Routine Open_Settings();
    lf::Routine Close_Settings();
    // The title's logo and play button tween off the main menu (forward) or back onto it.
    void Play_Title(bool forward);

    // Reads the saved counts once per call, so locks already on screen change only when it runs
    // again.
    void lockLevelsMethod();
    // Saves the pressed level and its region for Loading, then starts the change to the loading
    // panel. A locked level or an unreadable button name returns with the saved choice unchanged.
    void Choose_Level(int region);
    // An empty page means there is nowhere to go: the spring and the region stay as they are.
    void Page_To(lf::widgets::SpringToTarget& spring, const std::optional<Region_Page>& page);
    // The spring of the region scroll view; none (and an error line) when the scene lacks it.
    lf::widgets::SpringToTarget* Region_Spring() const;
    // Also writes the setting to the save, so it serves both for applying the saved value and for
    // a click.
    void Set_Map_Switch(bool on);
    void Show_Points();
    lf::GameObject* Current_Missions_Panel() const;
    // The pressed button's object name as a decimal number; none (and an error line) otherwise.
    std::optional<int> Pressed_Number() const;
    void Open_Store_Page(std::string_view path, std::string_view id_setting) const;

    // The screen a back press leaves: 1 main menu, 2 levels, 4 store, 5 health. A method that
    // opens or closes one of these has to set it, or back acts on the wrong screen.
    int sceneCounter = 1;
    // Number of the mission panel in use, from 1; the panel is entry number - 1 of MissionsPanels.
    int currentActiveMissionsPanel = 1;
    // A region number, not a level; 0 until a region has been picked. nextMethod uses it to find
    // the next page.
    int currentLevelClicked = 0;
    // True only between Page_To and the start of levelmethod, telling it to take the region from
    // currentLevelClicked.
    bool isNotFromNextPreviousButtons = false;
    // The value mapSettingMethod flips; it matches the save once start has run.
    bool mapIsOn = true;
};
