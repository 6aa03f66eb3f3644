/*
 * Runs the legacy menu's start-up, back key, region paging, level choice, quit prompt and
 * settings. awake prepares the sound and the sensitivity slider, and start resets the screen state
 * and applies the saved settings to the scene. Button handlers then change that state and start
 * timed routines that slide one panel out and the next in. Region clicks and next or previous
 * presses end in levelmethod. A level click ends in Choose_Level, which saves the region and level
 * that Loading reads to open the mission scene.
 */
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

#include "game/legacy_menu/MenuController_Shared.h"
#include "game/mission/Mission_Calls.h"

using namespace Menu_Shared;

namespace {

// Indexed by region - 1. If Legacy_Regions grows, a list must be added here too: a missing entry
// would be a null member pointer, which lockLevelsMethod would follow without a check.
constexpr std::array<Objects MenuController::*, Saved_Keys::Legacy_Regions> lock_lists = {
    &MenuController::lockSpritesLevels01, &MenuController::lockSpritesLevels02,
    &MenuController::lockSpritesLevels03, &MenuController::lockSpritesLevels04,
    &MenuController::lockSpritesLevels05, &MenuController::lockSpritesLevels06,
    &MenuController::lockSpritesLevels07};

}  // namespace

// ---- start-up and the frame ----

void MenuController::awake() {
    CheckForConnection();
    if (!prefs().has_key(Saved_Keys::RotationSenstibity))
        prefs().set_float(Saved_Keys::RotationSenstibity, 2.0f);
    // The slider runs on a tenth of the saved value: the first-run 2.0 puts it at 0.2, and
    // rotationSenstivitySliderMethod multiplies by 10 on the way back.
    if (lf::widgets::WidgetSlider* slider = rotationSenstivitySlider.get())
        slider->set_value_without_notify(prefs().get_float(Saved_Keys::RotationSenstibity) / 10.0f);
    // Back from a mission, whose camera carried the listener: the menu's music needs its own.
    if (GameController::isFromGamePlay) {
        if (lf::GameObject* sounds = lf::world().find("SoundController")) {
            if (!sounds->get_component<lf::AudioListener>())
                sounds->add_component<lf::AudioListener>();
        }
        // Cleared once handled, so a later awake repeats the listener check only if the flag has
        // been set again.
        GameController::isFromGamePlay = false;
    }
    Mission_Calls::Music("changeBGClipforMenus");
}

void MenuController::CheckForConnection() {
    // The leading :: picks the free routine; without it the name would mean this member function
    // itself.
    start_routine(::CheckForConnection());
}

void MenuController::start() {
    invoke(&MenuController::ShowChart, 3.0);
    sceneCounter = 1;
    currentActiveMissionsPanel = 1;
    currentLevelClicked = 0;
    isNotFromNextPreviousButtons = false;
    moveSettingsPanelDown = true;
    // Choose_Level refuses a level above the saved count, so a region needs a count of at least 1
    // for its first level to open. The defaults go in before lockLevelsMethod reads the counts.
    for (int region = 1; region <= Saved_Keys::Legacy_Regions; ++region)
        Saved_Keys::Write_Default(Saved_Keys::unloackedLevelsStage(region), 1);
    // A health pack bought for one mission lasts until this menu starts again.
    prefs().set_int(Saved_Keys::health, 0);
    lockLevelsMethod();

    // A save without the key counts as on. Set_Map_Switch then writes the key, so the first half
    // of the test matters only until this has run once.
    const bool map_on =
        !prefs().has_key(Saved_Keys::MapOn) || prefs().get_int(Saved_Keys::MapOn) != 0;
    Set_Map_Switch(map_on);
    for (const Weapon_Row& row : weapon_rows) {
        if (Saved_Keys::Write_Default(row.key, 0) > 0) Show_Owned(this->*row.labels);
    }
    Saved_Keys::Write_Default(Saved_Keys::MedicKits, 0);
}

// The points are refreshed before the back key is tested, because the early return ends every
// frame without a back press.
void MenuController::update() {
    Show_Points();
    if (!world().service<lf::Input>().back_pressed()) return;
    switch (sceneCounter) {
        case 1:
            Mission_Calls::Music("playButtonsSound");
            Set_Shown(quitPanel, true);
            Set_Shown(menuPanel, false);
            break;
        case 2:
            Mission_Calls::Music("playButtonsSound");
            // The counter returns to 1 as soon as the levels, store or health screen is left,
            // without waiting for the closing routine to end.
            sceneCounter = 1;
            start_routine(Levels_To_Menu());
            break;
        case 4:
            Mission_Calls::Music("playButtonsSound");
            sceneCounter = 1;
            start_routine(Store_To_Menu(storePanel));
            break;
        case 5:
            Mission_Calls::Music("playButtonsSound");
            sceneCounter = 1;
            start_routine(Store_To_Menu(HealthPanel));
            break;
        // Any other counter value, such as 3, leaves the back press without effect.
        default:
            break;
    }
}

void MenuController::ShowChart() {
    lf::debug_log("ShowChart");
}

// Polls the save, so points spent or earned elsewhere appear without a notification. The health
// screen's label shows the same points balance, and a label that is not set is skipped.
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
        // With 3 levels unlocked, positions 0 and 1 (levels 2 and 3) are hidden, and position 2
        // (level 4) and those after it are shown.
        for (std::size_t k = 0; k < locks.size(); ++k)
            Set_Shown(locks[k], static_cast<int>(k) + 1 >= unlocked);
    }
}

// ---- main menu and levels screen ----

void MenuController::playMethod() {
    Mission_Calls::Music("playButtonBulletSound");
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

// The title gets half a second to leave before the levels screen comes in. The mission panel is
// activated before its tween plays, since Panel_To_Levels may have switched it off.
lf::Routine MenuController::Menu_To_Levels() {
    Play_Title(true);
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
    // Looked up again after the wait, because the current panel number can change during that
    // second.
    if (lf::GameObject* panel = Current_Missions_Panel()) panel->set_active(true);
    Play_Title(false);
}

lf::Routine MenuController::Panel_To_Levels() {
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, false);
    co_await lf::wait(0.8);
    if (lf::GameObject* panel = Current_Missions_Panel()) panel->set_active(false);
    Set_Shown(levelsPanel, true);
    Play(levelsPanel, Tween_Kind::position, true);
}

// Turns the 1-based panel number into a list position: 1 gives entry 0. A number outside the list,
// or an unset entry, gives null, so callers test the result.
lf::GameObject* MenuController::Current_Missions_Panel() const {
    const int index = currentActiveMissionsPanel - 1;
    if (index < 0 || index >= static_cast<int>(MissionsPanels.size())) return nullptr;
    return MissionsPanels[static_cast<std::size_t>(index)].get();
}

// ---- regions ----

void MenuController::levelmethod() {
    Mission_Calls::Music("playButtonsSound");
    int region = currentLevelClicked;
    // Page_To arrives with the region already in currentLevelClicked and no region button pressed,
    // so the button name is read only when the flag is off. The flag is cleared at once, or the
    // next real region click would reuse the old region.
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
    // Must run before the number changes below, as Current_Missions_Panel still has to find the
    // old panel. Going from region 2 to 3, panel 2 slides out here, the number becomes 3, and
    // Show_Region_Panel brings panel 3 in 0.8 s later.
    if (region != currentActiveMissionsPanel) {
        if (lf::GameObject* panel = Current_Missions_Panel())
            Play(*panel, Tween_Kind::position, false);
    }
    currentActiveMissionsPanel = currentLevelClicked;
    start_routine(Show_Region_Panel());
}

// The panel is looked up after the wait, not before, so if another region is chosen meanwhile the
// later choice is the one that slides in.
lf::Routine MenuController::Show_Region_Panel() {
    co_await lf::wait(0.8);
    if (lf::GameObject* panel = Current_Missions_Panel()) Play(*panel, Tween_Kind::position, true);
}

void MenuController::nextMethod() {
    Mission_Calls::Music("playButtonBulletSound");
    // Paging counts from the spring's target, not from where the view is now, so a press during a
    // scroll starts from the page being scrolled to.
    if (lf::widgets::SpringToTarget* spring = Region_Spring())
        Page_To(*spring, Next_Region_Page(spring->target.x, currentLevelClicked));
}

void MenuController::previousMethod() {
    Mission_Calls::Music("playButtonBulletSound");
    if (lf::widgets::SpringToTarget* spring = Region_Spring())
        Page_To(*spring, Previous_Region_Page(spring->target.x));
}

// Moves the scroll view by giving its spring a new target, then hands the region to levelmethod.
// The region and the flag must both be set before that call, which would otherwise look for a
// pressed region button's number.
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
    Mission_Calls::Music("playButtonsSound");
    Show_Interstitial_Ads();
    const std::optional<int> level = Pressed_Number();
    if (!level) return;
    // The saved value is a count: at 3, levels 1 to 3 pass and level 4 is refused before anything
    // is saved.
    if (prefs().get_int(Saved_Keys::unloackedLevelsStage(region)) < *level) return;
    if (region == 4) lf::debug_log("check");
    prefs().set_int(Saved_Keys::currentLevel, *level);
    // The mission set-up sizes the run from the selected level.
    Game_Controller::Instance().selected_Level = *level;
    // Every region's flag is rewritten because Loading takes the last one set. If region 6 kept
    // its 1, choosing region 2 would still open region 6's scene; with only flag 2 set, Loading
    // picks GamePlayRegion02.
    for (int r = 1; r <= Saved_Keys::Legacy_Regions; ++r)
        prefs().set_int(Saved_Keys::isFromStage(r), r == region ? 1 : 0);
    start_routine(callTheScene());
}

// Loads no scene itself: it clears the menu away and ends by showing the loading panel.
// Choose_Level starts it last, when the level and region are already in the save.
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
    Mission_Calls::Music("playButtonBulletSound");
    world().platform().app->quit();
}

// Undoes the back press on the main menu, which swapped the menu panel for the quit prompt.
void MenuController::noMethon() {
    Mission_Calls::Music("playButtonBulletSound");
    Set_Shown(quitPanel, false);
    Set_Shown(menuPanel, true);
    sceneCounter = 1;
}

void MenuController::backToRegionMethod() {
    Mission_Calls::Music("playButtonsSound");
    tweenPanel(4000.0f, 2000.0f);
}

// ---- settings panel ----

void MenuController::settingMethod() {
    Mission_Calls::Music("playButtonsSound");
    start_routine(moveSettingsPanelDown ? Open_Settings() : Close_Settings());
}

// Plays forward the same four title tweens that Play_Title(false) reverses in Close_Settings, but
// holds the play button's fade until the settings panel is up. A tween added to one side needs its
// match on the other.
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
    // The panel stays shown for 0.8 s so its closing tweens can be seen; the title returns after
    // that.
    co_await lf::wait(0.8);
    Set_Shown(settingsPanel, false);
    Play_Title(false);
}

void MenuController::rotationSenstivitySliderMethod() {
    if (const lf::widgets::WidgetSlider* slider = rotationSenstivitySlider.get())
        prefs().set_float(Saved_Keys::RotationSenstibity, slider->value() * 10.0f);
}

void MenuController::mapSettingMethod() {
    Set_Map_Switch(!mapIsOn);
}

// The two pairs of objects are opposites: on shows map01On and map02Off, off shows map01Off and
// map02On. Screen, field and save change together here, so the switch should be changed only
// through this method.
void MenuController::Set_Map_Switch(bool on) {
    Set_Shown(map01On, on);
    Set_Shown(map01Off, !on);
    Set_Shown(map02On, !on);
    Set_Shown(map02Off, on);
    mapIsOn = on;
    prefs().set_int(Saved_Keys::MapOn, on ? 1 : 0);
}

void MenuController::Play_Title(bool forward) {
    Play(logo, Tween_Kind::scale, forward);
    Play(logo, Tween_Kind::position, forward);
    Play(playButton, Tween_Kind::position, forward);
    Play(playButton, Tween_Kind::alpha, forward);
}

void MenuController::tweenPanel(float fromX, float toX) {
    lf::GameObject* camera = cameraUI.get();
    if (!camera) return;
    auto& pan = camera->add_component<lf::widgets::PositionTween>();
    pan.from = {fromX, 0.0f, 0.0f};
    pan.to = {toX, 0.0f, 0.0f};
    pan.play_forward();
    // Each call adds a new tween component to the camera, so it is removed again after a second;
    // otherwise they would pile up.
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
    // The whole name must be digits, with an optional minus sign: "07" gives 7, while "7a", " 7",
    // an empty name and a number too large for an int are refused.
    const auto [stop, error] = std::from_chars(name.data(), end, number);
    if (name.empty() || error != std::errc() || stop != end) {
        lf::error_log("MenuController: the pressed button's name \"" + name + "\" is not a number");
        return std::nullopt;
    }
    return number;
}
