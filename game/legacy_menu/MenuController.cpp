#include "game/legacy_menu/MenuController.h"
#include "game/core/Set_Shown.h"

#include <array>
#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/config/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameController.h"
#include "game/services/Adwell_Ads.h"
#include "game/services/CheckForConnection.h"

namespace {

using Objects = MenuController::Objects;

lf::Prefs& prefs() {
    return lf::world().prefs();
}

struct Weapon_Row {
    int button;
    int price;
    std::string_view key;
    Objects MenuController::*labels;
};

constexpr std::array<Weapon_Row, 7> weapon_rows = {{
    {2, 2000, Saved_Keys::unlockedRapture, &MenuController::weapon01Labels},
    {3, 1000, Saved_Keys::unlockedM16, &MenuController::weapon02Labels},
    {4, 1500, Saved_Keys::unlockedShotGun, &MenuController::weapon03Labels},
    {5, 3500, Saved_Keys::unlockedGrenade, &MenuController::weapon04Labels},
    {6, 2500, Saved_Keys::unlockA400, &MenuController::weapon05Labels},
    {7, 3000, Saved_Keys::unlockMP44, &MenuController::weapon06Labels},
    {8, 5000, Saved_Keys::unlockSilencer, &MenuController::weapon07Labels},
}};

struct Health_Pack {
    int button;
    int price;
    int medikits;
    int health;
    lf::Ref<lf::GameObject> MenuController::*marker;
};

constexpr std::array<Health_Pack, 3> health_packs = {{
    {1, 2500, 1, 1, &MenuController::h1},
    {2, 5000, 3, 2, &MenuController::h2},
    {3, 10000, 4, 3, &MenuController::h3},
}};

constexpr std::array<Objects MenuController::*, Saved_Keys::Legacy_Regions> lock_lists = {
    &MenuController::lockSpritesLevels01, &MenuController::lockSpritesLevels02,
    &MenuController::lockSpritesLevels03, &MenuController::lockSpritesLevels04,
    &MenuController::lockSpritesLevels05, &MenuController::lockSpritesLevels06,
    &MenuController::lockSpritesLevels07};

// An owned weapon shows its "owned" label (entry 0) in place of its price (entry 1).
void Show_Owned(const Objects& labels) {
    if (labels.size() > 0) Set_Shown(labels[0], true);
    if (labels.size() > 1) Set_Shown(labels[1], false);
}

enum class Tween_Kind { position, alpha, scale };

lf::widgets::Tween* Tween_Of(const lf::GameObject& object, Tween_Kind kind) {
    switch (kind) {
        case Tween_Kind::position:
            return object.get_component<lf::widgets::PositionTween>();
        case Tween_Kind::alpha:
            return object.get_component<lf::widgets::AlphaTween>();
        case Tween_Kind::scale:
            return object.get_component<lf::widgets::ScaleTween>();
    }
    return nullptr;
}

// Plays the object's tween of that kind forward or in reverse; an object without one stays put.
void Play(const lf::GameObject& object, Tween_Kind kind, bool forward) {
    lf::widgets::Tween* tween = Tween_Of(object, kind);
    if (!tween) return;
    if (forward)
        tween->play_forward();
    else
        tween->play_reverse();
}

void Play(const lf::Ref<lf::GameObject>& object, Tween_Kind kind, bool forward) {
    if (const lf::GameObject* o = object.get()) Play(*o, kind, forward);
}

// The legacy sound manager is found by name; a scene without it plays no clicks.
void Sound(const char* operation) {
    if (lf::GameObject* sounds = lf::world().find("SoundController"))
        lf::world().send_message(*sounds, operation, {}, false);
}

}  // namespace

// ---- start-up and the frame ----

void MenuController::awake() {
    CheckForConnection();
    if (!prefs().has_key(Saved_Keys::RotationSenstibity))
        prefs().set_float(Saved_Keys::RotationSenstibity, 2.0f);
    if (lf::widgets::WidgetSlider* slider = rotationSenstivitySlider.get())
        slider->set_value_without_notify(prefs().get_float(Saved_Keys::RotationSenstibity) / 10.0f);
    // Back from a mission, whose camera carried the listener: the menu's music needs its own.
    if (GameController::isFromGamePlay) {
        if (lf::GameObject* sounds = lf::world().find("SoundController")) {
            if (!sounds->get_component<lf::AudioListener>())
                sounds->add_component<lf::AudioListener>();
        }
        GameController::isFromGamePlay = false;
    }
    Sound("changeBGClipforMenus");
}

void MenuController::CheckForConnection() {
    start_routine(::CheckForConnection());
}

void MenuController::start() {
    invoke(&MenuController::ShowChart, 3.0);
    sceneCounter = 1;
    currentActiveMissionsPanel = 1;
    currentLevelClicked = 0;
    isNotFromNextPreviousButtons = false;
    moveSettingsPanelDown = true;
    for (int region = 1; region <= Saved_Keys::Legacy_Regions; ++region)
        Saved_Keys::Write_Default(Saved_Keys::unloackedLevelsStage(region), 1);
    // A health pack bought for one mission lasts until this menu starts again.
    prefs().set_int(Saved_Keys::health, 0);
    lockLevelsMethod();

    const bool map_on =
        !prefs().has_key(Saved_Keys::MapOn) || prefs().get_int(Saved_Keys::MapOn) != 0;
    Set_Map_Switch(map_on);
    for (const Weapon_Row& row : weapon_rows) {
        if (Saved_Keys::Write_Default(row.key, 0) > 0) Show_Owned(this->*row.labels);
    }
    Saved_Keys::Write_Default(Saved_Keys::MedicKits, 0);
}

void MenuController::update() {
    Show_Points();
    if (!world().service<lf::Input>().back_pressed()) return;
    switch (sceneCounter) {
        case 1:
            Sound("playButtonsSound");
            Set_Shown(quitPanel, true);
            Set_Shown(menuPanel, false);
            break;
        case 2:
            Sound("playButtonsSound");
            sceneCounter = 1;
            start_routine(Levels_To_Menu());
            break;
        case 4:
            Sound("playButtonsSound");
            sceneCounter = 1;
            start_routine(Store_To_Menu(storePanel));
            break;
        case 5:
            Sound("playButtonsSound");
            sceneCounter = 1;
            start_routine(Store_To_Menu(HealthPanel));
            break;
        default:
            break;
    }
}

void MenuController::ShowChart() {
    lf::debug_log("ShowChart");
}

void MenuController::Show_Points() {
    const std::string points = std::to_string(prefs().get_int(Saved_Keys::Points));
    if (lf::widgets::Label* label = pointsLabel.get()) label->text = points;
    if (lf::widgets::Label* label = healthLabel.get()) label->text = points;
}

void MenuController::lockLevelsMethod() {
    for (int region = 1; region <= Saved_Keys::Legacy_Regions; ++region) {
        const int unlocked = prefs().get_int(Saved_Keys::unloackedLevelsStage(region));
        // Position k locks level k + 2: a region's first level never shows a lock.
        const Objects& locks = this->*lock_lists[static_cast<std::size_t>(region - 1)];
        for (std::size_t k = 0; k < locks.size(); ++k)
            Set_Shown(locks[k], static_cast<int>(k) + 1 >= unlocked);
    }
}

// ---- main menu and levels screen ----

void MenuController::playMethod() {
    Sound("playButtonBulletSound");
    start_routine(Menu_To_Levels());
    sceneCounter = 2;
}

void MenuController::backToMenuMethod() {
    sceneCounter = 1;
    start_routine(Levels_To_Menu());
}

void MenuController::backToLevels() {
    sceneCounter = 2;
    start_routine(Panel_To_Levels());
}

lf::Routine MenuController::Menu_To_Levels() {
    Play(logo, Tween_Kind::scale, true);
    Play(logo, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::alpha, true);
    co_await lf::wait(0.5);
    Set_Shown(levelsPanel, true);
    Play(levelsPanel, Tween_Kind::position, true);
    Play(levelsBG, Tween_Kind::alpha, true);
    if (lf::GameObject* panel = Current_Missions_Panel()) {
        panel->set_active(true);
        Play(*panel, Tween_Kind::position, true);
    }
    Play(missionLabel, Tween_Kind::alpha, true);
}

lf::Routine MenuController::Levels_To_Menu() {
    Play(levelsPanel, Tween_Kind::position, false);
    Play(levelsBG, Tween_Kind::alpha, false);
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, false);
    co_await lf::wait(1.0);
    Set_Shown(levelsPanel, false);
    if (lf::GameObject* panel = Current_Missions_Panel()) panel->set_active(true);
    Play(logo, Tween_Kind::scale, false);
    Play(logo, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::alpha, false);
}

lf::Routine MenuController::Panel_To_Levels() {
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, false);
    co_await lf::wait(0.8);
    if (lf::GameObject* panel = Current_Missions_Panel()) panel->set_active(false);
    Set_Shown(levelsPanel, true);
    Play(levelsPanel, Tween_Kind::position, true);
}

lf::GameObject* MenuController::Current_Missions_Panel() const {
    const int index = currentActiveMissionsPanel - 1;
    if (index < 0 || index >= static_cast<int>(MissionsPanels.size())) return nullptr;
    return MissionsPanels[static_cast<std::size_t>(index)].get();
}

// ---- regions ----

void MenuController::levelmethod() {
    Sound("playButtonsSound");
    int region = currentLevelClicked;
    if (isNotFromNextPreviousButtons) {
        isNotFromNextPreviousButtons = false;
    } else {
        const std::optional<int> pressed = Pressed_Number();
        if (!pressed) return;
        region = *pressed;
    }
    // A region without a mission panel would leave the levels screen empty.
    if (region < 1 || region > static_cast<int>(MissionsPanels.size())) {
        lf::error_log("MenuController: no mission panel for region " + std::to_string(region));
        return;
    }
    currentLevelClicked = region;
    if (region != currentActiveMissionsPanel) {
        if (lf::GameObject* panel = Current_Missions_Panel())
            Play(*panel, Tween_Kind::position, false);
    }
    currentActiveMissionsPanel = currentLevelClicked;
    start_routine(Show_Region_Panel());
}

lf::Routine MenuController::Show_Region_Panel() {
    co_await lf::wait(0.8);
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, true);
}

void MenuController::nextMethod() {
    Sound("playButtonBulletSound");
    if (lf::widgets::SpringToTarget* spring = Region_Spring())
        Page_To(*spring, Next_Region_Page(spring->target.x, currentLevelClicked));
}

void MenuController::previousMethod() {
    Sound("playButtonBulletSound");
    if (lf::widgets::SpringToTarget* spring = Region_Spring())
        Page_To(*spring, Previous_Region_Page(spring->target.x));
}

void MenuController::Page_To(lf::widgets::SpringToTarget& spring,
                             const std::optional<Region_Page>& page) {
    if (!page) return;
    spring.target.x = page->target_x;
    spring.set_enabled(true);
    currentLevelClicked = page->region;
    isNotFromNextPreviousButtons = true;
    levelmethod();
}

// ---- levels ----

void MenuController::levelMissionsMethod01() {
    Choose_Level(1);
}
void MenuController::levelMissionsMethod02() {
    Choose_Level(2);
}
void MenuController::levelMissionsMethod03() {
    Choose_Level(3);
}
void MenuController::levelMissionsMethod04() {
    Choose_Level(4);
}
void MenuController::levelMissionsMethod05() {
    Choose_Level(5);
}
void MenuController::levelMissionsMethod06() {
    Choose_Level(6);
}
void MenuController::levelMissionsMethod07() {
    Choose_Level(7);
}

void MenuController::Choose_Level(int region) {
    Sound("playButtonsSound");
    Show_Interstitial_Ads();
    const std::optional<int> level = Pressed_Number();
    if (!level) return;
    if (prefs().get_int(Saved_Keys::unloackedLevelsStage(region)) < *level) return;
    if (region == 4) lf::debug_log("check");
    prefs().set_int(Saved_Keys::currentLevel, *level);
    // The mission set-up sizes the run from the selected level.
    Game_Controller::Instance().selected_Level = *level;
    for (int r = 1; r <= Saved_Keys::Legacy_Regions; ++r)
        prefs().set_int(Saved_Keys::isFromStage(r), r == region ? 1 : 0);
    start_routine(callTheScene());
}

lf::Routine MenuController::callTheScene() {
    Play(levelsPanel, Tween_Kind::position, false);
    Play(levelsBG, Tween_Kind::alpha, false);
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, false);
    co_await lf::wait(1.0);
    Set_Shown(levelsPanel, false);
    Set_Shown(menuPanel, false);
    Set_Shown(loadingPanel, true);
}

// ---- quit prompt and camera pan ----

void MenuController::yesMethod() {
    Sound("playButtonBulletSound");
    world().platform().app->quit();
}

void MenuController::noMethon() {
    Sound("playButtonBulletSound");
    Set_Shown(quitPanel, false);
    Set_Shown(menuPanel, true);
    sceneCounter = 1;
}

void MenuController::backToRegionMethod() {
    Sound("playButtonsSound");
    tweenPanel(4000.0f, 2000.0f);
}

// ---- store and health screens ----

void MenuController::storeButtonMethod() {
    Sound("playButtonBulletSound");
    start_routine(Menu_To_Store());
    sceneCounter = 4;
}

void MenuController::backToMenuFromStore() {
    sceneCounter = 1;
    start_routine(Store_To_Menu(storePanel));
}

void MenuController::healthButtonMethod() {
    Sound("playButtonBulletSound");
    start_routine(Menu_To_Health());
    sceneCounter = 5;
}

void MenuController::backToMenuFromHealth() {
    sceneCounter = 1;
    start_routine(Store_To_Menu(HealthPanel));
}

lf::Routine MenuController::Menu_To_Store() {
    Play(logo, Tween_Kind::scale, true);
    Play(logo, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::alpha, true);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, true);
    Set_Shown(storePanel, true);
    Play(storeBG, Tween_Kind::alpha, true);
    Play(storeWeaponsPanel, Tween_Kind::position, true);
    Play(storeMedicPanel, Tween_Kind::position, true);
}

lf::Routine MenuController::Menu_To_Health() {
    Play(logo, Tween_Kind::scale, true);
    Play(logo, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::alpha, true);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, true);
    Set_Shown(HealthPanel, true);
    Play(storeBG, Tween_Kind::alpha, true);
    Play(storeMedicPanel, Tween_Kind::position, true);
}

lf::Routine MenuController::Store_To_Menu(lf::Ref<lf::GameObject> panel) {
    Play(playButton, Tween_Kind::alpha, false);
    Play(storeBG, Tween_Kind::alpha, false);
    Play(storeWeaponsPanel, Tween_Kind::position, false);
    if (lf::GameObject* medic = storeMedicPanel.get()) {
        if (auto* tween = medic->get_component<lf::widgets::PositionTween>())
            tween->start_delay = 0.0f;
    }
    Play(storeMedicPanel, Tween_Kind::position, false);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, false);
    Set_Shown(panel, false);
    Play(logo, Tween_Kind::scale, false);
    Play(logo, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::alpha, false);
}

// ---- purchases with points ----

void MenuController::weaponsStoreMethod() {
    const std::optional<int> pressed = Pressed_Number();
    if (!pressed) return;
    for (const Weapon_Row& row : weapon_rows) {
        if (row.button != *pressed) continue;
        if (prefs().get_int(row.key) > 0) return;
        unlockWeapon(row.price, this->*row.labels, std::string(row.key));
        return;
    }
}

void MenuController::unlockWeapon(int weaponPrice, Objects& currentWeapon,
                                  const std::string& unlockedWeaponString) {
    const int points = prefs().get_int(Saved_Keys::Points);
    if (points < weaponPrice) {
        Sound("playRefusedSound");
        Set_Shown(popUp, true);
        return;
    }
    Sound("playPurchaseSound");
    prefs().set_int(Saved_Keys::Points, points - weaponPrice);
    Show_Points();
    prefs().set_int(unlockedWeaponString, 1);
    Show_Owned(currentWeapon);
}

void MenuController::medicKitMethod() {
    const std::optional<int> pressed = Pressed_Number();
    if (!pressed) return;
    for (const Health_Pack& pack : health_packs) {
        if (pack.button != *pressed) continue;
        const int points = prefs().get_int(Saved_Keys::Points);
        if (points < pack.price) {
            Sound("playRefusedSound");
            Set_Shown(popup_m, true);
            return;
        }
        Sound("playPurchaseSound");
        Set_Shown(this->*pack.marker, true);
        prefs().set_int(Saved_Keys::MedicKits,
                        prefs().get_int(Saved_Keys::MedicKits) + pack.medikits);
        prefs().set_int(Saved_Keys::Points, points - pack.price);
        Show_Points();
        prefs().set_int(Saved_Keys::health, pack.health);
        return;
    }
}

void MenuController::closePopUp() {
    Set_Shown(popUp, false);
}

void MenuController::closePopUpm() {
    Set_Shown(popup_m, false);
}

void MenuController::close() {
    Set_Shown(test, false);
}

// ---- settings panel ----

void MenuController::settingMethod() {
    Sound("playButtonsSound");
    start_routine(moveSettingsPanelDown ? Open_Settings() : Close_Settings());
}

lf::Routine MenuController::Open_Settings() {
    Play(logo, Tween_Kind::scale, true);
    Play(logo, Tween_Kind::position, true);
    Play(playButton, Tween_Kind::position, true);
    co_await lf::wait(0.5);
    Set_Shown(settingsPanel, true);
    Play(settingsPanel, Tween_Kind::scale, true);
    Play(settingsPanel, Tween_Kind::alpha, true);
    moveSettingsPanelDown = false;
    Play(playButton, Tween_Kind::alpha, true);
}

lf::Routine MenuController::Close_Settings() {
    Play(settingsPanel, Tween_Kind::scale, false);
    Play(settingsPanel, Tween_Kind::alpha, false);
    moveSettingsPanelDown = true;
    co_await lf::wait(0.8);
    Set_Shown(settingsPanel, false);
    Play(logo, Tween_Kind::scale, false);
    Play(logo, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::position, false);
    Play(playButton, Tween_Kind::alpha, false);
}

void MenuController::rotationSenstivitySliderMethod() {
    if (const lf::widgets::WidgetSlider* slider = rotationSenstivitySlider.get())
        prefs().set_float(Saved_Keys::RotationSenstibity, slider->value() * 10.0f);
}

void MenuController::mapSettingMethod() {
    Set_Map_Switch(!mapIsOn);
}

void MenuController::Set_Map_Switch(bool on) {
    Set_Shown(map01On, on);
    Set_Shown(map01Off, !on);
    Set_Shown(map02On, !on);
    Set_Shown(map02Off, on);
    mapIsOn = on;
    prefs().set_int(Saved_Keys::MapOn, on ? 1 : 0);
}

void MenuController::tweenPanel(float fromX, float toX) {
    lf::GameObject* camera = cameraUI.get();
    if (!camera) return;
    auto& pan = camera->add_component<lf::widgets::PositionTween>();
    pan.from = {fromX, 0.0f, 0.0f};
    pan.to = {toX, 0.0f, 0.0f};
    pan.play_forward();
    world().destroy(pan, 1.0);
}

lf::widgets::SpringToTarget* MenuController::Region_Spring() const {
    const lf::widgets::ScrollView* view = levelsScrollView.get();
    lf::widgets::SpringToTarget* spring =
        view ? view->game_object().get_component<lf::widgets::SpringToTarget>() : nullptr;
    if (!spring) lf::error_log("MenuController: the region scroll view has no spring");
    return spring;
}

std::optional<int> MenuController::Pressed_Number() const {
    const lf::GameObject* button = lf::widgets::current_button();
    const std::string name = button ? button->name() : std::string();
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, number);
    if (name.empty() || error != std::errc() || stop != end) {
        lf::error_log("MenuController: the pressed button's name \"" + name + "\" is not a number");
        return std::nullopt;
    }
    return number;
}

// ---- store links ----

// Each link clicks as it opens.
void MenuController::Open_Store_Page(std::string_view path, std::string_view id_setting) const {
    Sound("playButtonsSound");
    const lf::Settings& settings = world().service<lf::Settings>();
    world().platform().urls->open_url(settings.text("store.address") + std::string(path) +
                                      "?id=" + settings.text(id_setting));
}

void MenuController::moreGamesMethod() {
    Open_Store_Page("/store/apps/dev", "store.developer_id");
}

void MenuController::moreGameMethod() {
    Open_Store_Page("/store/apps/developer", "store.developer_id");
}

void MenuController::rateUsMethod() {
    Open_Store_Page("/store/apps/details", "store.package_id");
}

void MenuController::Marrowfield() {
    Open_Store_Page("/store/apps/details", "store.other_games.Marrowfield");
}

void MenuController::Rotorvale() {
    Open_Store_Page("/store/apps/details", "store.other_games.Rotorvale");
}
