/*
 * Runs the store and health screens: the routines that open and close them, the purchases paid in
 * saved points, and the links to store pages. A purchase looks up the pressed button's number in a
 * constant table and compares the saved points with the price, then either shows a popup or writes
 * the new totals to the save. The routines wait half a second midway, while sceneCounter is set by
 * the method that starts them.
 */
#include "game/legacy_menu/MenuController.h"

#include "engine/config/settings.h"
#include "engine/core/world.h"
#include "game/core/Set_Shown.h"
#include "game/legacy_menu/MenuController_Shared.h"
#include "game/mission/Mission_Calls.h"

using namespace Menu_Shared;

// ---- store and health screens ----

void MenuController::storeButtonMethod() {
    Mission_Calls::Music("playButtonBulletSound");
    start_routine(Menu_To_Store());
    sceneCounter = 4;
}

void MenuController::backToMenuFromStore() {
    sceneCounter = 1;
    start_routine(Store_To_Menu(storePanel));
}

void MenuController::healthButtonMethod() {
    Mission_Calls::Music("playButtonBulletSound");
    start_routine(Menu_To_Health());
    sceneCounter = 5;
}

void MenuController::backToMenuFromHealth() {
    sceneCounter = 1;
    start_routine(Store_To_Menu(HealthPanel));
}

lf::Routine MenuController::Menu_To_Store() {
    Play_Title(true);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, true);
    // Shown only after the wait, so Play_Title has half a second before the store appears.
    Set_Shown(storePanel, true);
    Play(storeBG, Tween_Kind::alpha, true);
    Play(storeWeaponsPanel, Tween_Kind::position, true);
    Play(storeMedicPanel, Tween_Kind::position, true);
}

lf::Routine MenuController::Menu_To_Health() {
    Play_Title(true);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, true);
    Set_Shown(HealthPanel, true);
    Play(storeBG, Tween_Kind::alpha, true);
    Play(storeMedicPanel, Tween_Kind::position, true);
}

// Serves both screens, which differ only in the panel hidden at the end. The reference is taken by
// value, so the routine keeps its own copy across the wait.
lf::Routine MenuController::Store_To_Menu(lf::Ref<lf::GameObject> panel) {
    Play(playButton, Tween_Kind::alpha, false);
    Play(storeBG, Tween_Kind::alpha, false);
    Play(storeWeaponsPanel, Tween_Kind::position, false);
    // Clears the start delay so the panel moves back together with the others. Nothing here
    // restores it, so the 0 also holds for later plays until something sets it again.
    if (lf::GameObject* medic = storeMedicPanel.get()) {
        if (auto* tween = medic->get_component<lf::widgets::PositionTween>())
            tween->start_delay = 0.0f;
    }
    Play(storeMedicPanel, Tween_Kind::position, false);
    co_await lf::wait(0.5);
    Play(playButton, Tween_Kind::alpha, false);
    // Hidden only after the wait, so the reverse tweens have half a second to be seen.
    Set_Shown(panel, false);
    Play_Title(false);
}

// ---- purchases with points ----

void MenuController::weaponsStoreMethod() {
    const std::optional<int> pressed = Pressed_Number();
    if (!pressed) return;
    for (const Weapon_Row& row : weapon_rows) {
        if (row.button != *pressed) continue;
        // A saved value above 0 means owned, so pressing a bought weapon again costs nothing and
        // changes nothing.
        if (prefs().get_int(row.key) > 0) return;
        unlockWeapon(row.price, this->*row.labels, std::string(row.key));
        return;
    }
}

void MenuController::unlockWeapon(int weaponPrice, Objects& currentWeapon,
                                  const std::string& unlockedWeaponString) {
    const int points = prefs().get_int(Saved_Keys::Points);
    // Having exactly the price is enough: 2000 points buy the 2000-point weapon and leave 0, while
    // 1999 are refused with nothing written.
    if (points < weaponPrice) {
        Mission_Calls::Music("playRefusedSound");
        Set_Shown(popUp, true);
        return;
    }
    Mission_Calls::Music("playPurchaseSound");
    prefs().set_int(Saved_Keys::Points, points - weaponPrice);
    Show_Points();
    prefs().set_int(unlockedWeaponString, 1);
    Show_Owned(currentWeapon);
}

// Packs have no owned check, so one can be bought again. Medikits add up but health is
// overwritten: button 2 with 6000 points and 1 medikit leaves 1000 points, 4 medikits and health
// 2.
void MenuController::medicKitMethod() {
    const std::optional<int> pressed = Pressed_Number();
    if (!pressed) return;
    for (const Health_Pack& pack : health_packs) {
        if (pack.button != *pressed) continue;
        const int points = prefs().get_int(Saved_Keys::Points);
        if (points < pack.price) {
            Mission_Calls::Music("playRefusedSound");
            Set_Shown(popup_m, true);
            return;
        }
        Mission_Calls::Music("playPurchaseSound");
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

// ---- store links ----

// Each link clicks as it opens.
void MenuController::Open_Store_Page(std::string_view path, std::string_view id_setting) const {
    Mission_Calls::Music("playButtonsSound");
    // id_setting names the setting that holds the id, not the id itself. The path brings its own
    // leading slash, so the address needs none at its end.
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
