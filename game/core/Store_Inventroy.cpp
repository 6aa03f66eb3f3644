/*
 * Keeps the wallet and purchases directly in prefs, so each getter reads the saved value and no
 * copy needs syncing. A store click runs through ItemClicked, which checks the indices, compares
 * gold with the price, spends it, records the item and then opens the screen's popup. Changes to
 * gold, gems, medikits and armor end in UpdateUI, while weapon buttons follow only
 * UpdateGunStatus, which must run after a weapon's status changes.
 */
#include "game/core/Store_Inventroy.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saturated_Sum.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/Store_ScreenUI.h"

namespace {

lf::Prefs& prefs() {
    return lf::world().prefs();
}

// Switches the label's whole game object, not just its text.
void Show(const lf::Ref<lf::Text>& label, bool visible) {
    if (lf::Text* text = label.get()) text->game_object().set_active(visible);
}

}  // namespace

void Store_Inventroy::awake() {
    // Registered as soon as it wakes, so behaviours of its scene reach the wallet from their
    // first hooks on.
    Game_Controller::Instance().ref_Store_Inventory = *this;
}

void Store_Inventroy::on_enable() {
    UpdateGunStatus();
}

void Store_Inventroy::start() {
    // A missing flag reads as 0, so a new save gets one medikit; the flag set afterwards stops
    // later starts from granting another.
    if (prefs().get_int(Saved_Keys::First_Time, 0) == 0) {
        Set_Madikit(1);
        prefs().set_int(Saved_Keys::First_Time, 1);
    }
    UpdateUI();
}

// Zero or negative amounts leave the total as it is, but the key is still written and so exists
// afterwards.
void Store_Inventroy::Add_Positive(std::string_view key, int amount) {
    int value = prefs().get_int(key, 0);
    if (amount > 0) value = Saturated_Sum(value, amount);
    prefs().set_int(key, value);
}

// Adds to the balance rather than replacing it: with 100 saved, passing 50 gives 150. The gems,
// medikit and armor setters work the same way.
void Store_Inventroy::Set_Total_Gold(int GoldValue) {
    Add_Positive(Saved_Keys::Gold, GoldValue);
    UpdateUI();
}

// Does not compare the amount with the balance, so the caller checks first, as ItemClicked does.
// Amounts of zero or less spend nothing.
void Store_Inventroy::Consume_Total_Gold(int GoldValue) {
    int gold = Get_Total_Gold();
    if (GoldValue > 0) gold = Saturated_Sum(gold, -GoldValue);
    prefs().set_int(Saved_Keys::Gold, gold);
    UpdateUI();
}

int Store_Inventroy::Get_Total_Gold() {
    return prefs().get_int(Saved_Keys::Gold, 0);
}

void Store_Inventroy::Set_Total_Gems(int GemsValue) {
    Add_Positive(Saved_Keys::Gems, GemsValue);
    UpdateUI();
}

int Store_Inventroy::Get_Total_Gems() {
    return prefs().get_int(Saved_Keys::Gems, 0);
}

void Store_Inventroy::Set_Madikit(int value) {
    Add_Positive(Saved_Keys::Madikit, value);
    UpdateUI();
}

int Store_Inventroy::Get_Madikit() {
    return prefs().get_int(Saved_Keys::Madikit, 0);
}

void Store_Inventroy::Set_Armor(int value) {
    Add_Positive(Saved_Keys::Armor, value);
    UpdateUI();
}

int Store_Inventroy::Get_Armor() {
    return prefs().get_int(Saved_Keys::Armor, 0);
}

// Unlike Add_Positive, this applies negative quantities too, so it can also lower a count.
void Store_Inventroy::Set_Inventory(std::string key, int quantity) {
    prefs().set_int(key, Saturated_Sum(prefs().get_int(key, 0), quantity));
    UpdateUI();
}

bool Store_Inventroy::isValidPurchase(int price) {
    return Get_Total_Gold() >= price;
}

void Store_Inventroy::unlockWeapon(std::string unlockedWeaponString) {
    prefs().set_int(unlockedWeaponString, 1);
}

// The index is the weapon's position in the category list, so reordering that scene data would
// attach saved purchases to other weapons.
int Store_Inventroy::Get_Weapon_Status(int i) {
    return prefs().get_int(Saved_Keys::Weapon_Sub_Item(i), 0);
}

void Store_Inventroy::Set_WeaponsList(int c_Index) {
    prefs().set_int(Saved_Keys::Weapon_Sub_Item(c_Index), 1);
}

bool Store_Inventroy::Is_Weapons_Already_Purchased(int c_Index) {
    return Get_Weapon_Status(c_Index) != 0;
}

void Store_Inventroy::UpdateGunStatus() {
    // Scene data may hold too few categories to include weapons; then there is nothing to refresh.
    if (ref_Inventory_Types.size() <= static_cast<std::size_t>(Weapons_Category)) return;
    const auto& weapons = ref_Inventory_Types[Weapons_Category].ref_Inventory_Sub_Types;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        // Only a status of exactly 1 shows the weapon as bought.
        const bool bought = Get_Weapon_Status(static_cast<int>(i)) == 1;
        if (lf::Button* button = weapons[i].ref_obj.get()) button->interactable = !bought;
        Show(weapons[i].equipped_text, bought);
    }
}

void Store_Inventroy::UpdateUI() {
    ActionHandler::Update_UI();
    if (lf::Text* label = ref_Madikit_Text.get()) label->text = std::to_string(Get_Madikit());
}

// A bad index is logged and ends the call before the purchase flag or the popup is touched, so the
// flag keeps its earlier value.
void Store_Inventroy::ItemClicked(int Parent_Index, int Child_Index) {
    if (Parent_Index < 0 || static_cast<std::size_t>(Parent_Index) >= ref_Inventory_Types.size()) {
        lf::error_log("Store_Inventroy: no store category " + std::to_string(Parent_Index));
        return;
    }
    const Inventory_Types& category = ref_Inventory_Types[static_cast<std::size_t>(Parent_Index)];
    if (Child_Index < 0 ||
        static_cast<std::size_t>(Child_Index) >= category.ref_Inventory_Sub_Types.size()) {
        lf::error_log("Store_Inventroy: no item " + std::to_string(Child_Index) +
                      " in store category " + std::to_string(Parent_Index));
        return;
    }
    const Inventory_subTypes& item =
        category.ref_Inventory_Sub_Types[static_cast<std::size_t>(Child_Index)];
    // Read once before any spending. The price may equal the balance: 500 gold buys an item at 500
    // and leaves 0.
    const int gold = Get_Total_Gold();

    // Weapons are sold once and tracked by a status per index; items of other categories can be
    // bought repeatedly and add up.
    if (Parent_Index == Weapons_Category) {
        const int status = Get_Weapon_Status(Child_Index);
        // A weapon already bought (any status but 0) is not sold again, and no dialog shows.
        if (status != 0) return;
        if (gold >= item.price) {
            lf::debug_log("purchased successfully");
            Set_WeaponsList(Child_Index);
            Consume_Total_Gold(item.price);
            // The named key is written in addition to the indexed status. An item without a name
            // skips it, so nothing is stored under an empty key.
            if (!item.inventory_Sub_name.empty()) unlockWeapon(item.inventory_Sub_name);
            Constants::isValidPurchase = true;
            // Rereads the saved statuses, so it has to follow Set_WeaponsList for the new weapon's
            // button to be disabled.
            UpdateGunStatus();
        } else {
            Constants::isValidPurchase = false;
        }
    } else if (gold < item.price) {
        Constants::isValidPurchase = false;
    } else {
        Consume_Total_Gold(item.price);
        // The count is kept per category, not per item: two items in one category add their
        // quantities to the same key.
        Set_Inventory(category._PlayerPrefesKey, item.quantity);
        Constants::isValidPurchase = true;
    }

    // Reached by successful and refused purchases alike, with the flag already set for this click.
    // Without a registered screen the purchase still stands and no popup opens.
    if (Store_ScreenUI* screen = Game_Controller::Instance().ref_Store_ScreenUI.get())
        screen->popUP_Status(true);
}
