/*
 * Sells weapons for gold and lets the player equip the ones already owned. Show_Owned is the
 * single place that sets the buttons, working from the wallet's ownership status and the equipped
 * id in the prefs, so whatever changes either must call it afterwards. Purchases go through
 * Start_Click to Buy, while Set_Weapons saves the equipped id directly.
 */
#include "game/menu/Weapons_Screen.h"

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Click_Pattern.h"

void Weapons_Screen::on_enable() {
    Show_Owned();
}

void Weapons_Screen::Show_Owned() {
    Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get();
    if (!wallet) return;
    const int chosen = Get_Weapons();
    // The caption is looked up on the button's own object; a button without a text there keeps
    // working unlabelled.
    const auto label = [](lf::Button& button, const std::string& words) {
        if (lf::Text* text = button.game_object().get_component<lf::Text>()) text->text = words;
    };
    for (const Weapons_Meta& weapon : ref_Weapons_Meta) {
        const bool owned = wallet->Get_Weapon_Status(weapon.Weapon_Id) != 0;
        if (lf::Button* buy = weapon.Buy_Button.get()) {
            buy->interactable = !owned;
            label(*buy, owned ? "Owned" : "Buy " + std::to_string(weapon.Weapon_Price));
        }
        if (lf::Button* equip = weapon.Equip_Button.get()) {
            // Ownership is required too, because Get_Weapons returns 0 when nothing has been saved
            // and weapon 0 may not be owned yet.
            const bool equipped = owned && weapon.Weapon_Id == chosen;
            equip->game_object().set_active(owned);
            equip->interactable = !equipped;
            label(*equip, equipped ? "Equipped" : "Equip");
        }
    }
}

void Weapons_Screen::ButtonClicked(int gunClick) {
    Start_Click(*this, &Weapons_Screen::Buy, gunClick);
}

// gunClick is a position in ref_Weapons_Meta, whereas the wallet and the prefs work with the
// Weapon_Id found there. A weapon already owned ends the call without sound or dialog.
void Weapons_Screen::Buy(int gunClick) {
    if (gunClick < 0 || static_cast<std::size_t>(gunClick) >= ref_Weapons_Meta.size()) {
        lf::error_log("Weapons_Screen: no weapon " + std::to_string(gunClick));
        return;
    }
    Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get();
    if (!wallet) {
        lf::error_log("Weapons_Screen: no wallet to buy from");
        return;
    }
    const Weapons_Meta& weapon = ref_Weapons_Meta[static_cast<std::size_t>(gunClick)];
    // A weapon already bought is not sold again.
    if (wallet->Get_Weapon_Status(weapon.Weapon_Id) != 0) return;

    // Gold equal to the price is enough: 500 buys a weapon costing 500, 499 does not.
    const bool affordable = wallet->Get_Total_Gold() >= weapon.Weapon_Price;
    if (affordable) {
        wallet->Set_WeaponsList(weapon.Weapon_Id);
        wallet->Consume_Total_Gold(weapon.Weapon_Price);
        // The same weapon in the store's weapons category carries the flag that missions read.
        const auto& categories = wallet->ref_Inventory_Types;
        // The category list is measured before it is indexed, as it may be too short to hold the
        // weapons category.
        if (categories.size() > static_cast<std::size_t>(Store_Inventroy::Weapons_Category)) {
            const auto& items =
                categories[Store_Inventroy::Weapons_Category].ref_Inventory_Sub_Types;
            // Weapon_Id doubles as the item's position in that category. An id outside it, or an
            // item with no name, skips the flag while the purchase itself stands.
            if (weapon.Weapon_Id >= 0 &&
                static_cast<std::size_t>(weapon.Weapon_Id) < items.size() &&
                !items[static_cast<std::size_t>(weapon.Weapon_Id)].inventory_Sub_name.empty())
                wallet->unlockWeapon(
                    items[static_cast<std::size_t>(weapon.Weapon_Id)].inventory_Sub_name);
        }
        // Runs after ownership is recorded, so the redraw that follows turns Buy into Owned and
        // brings up the Equip button.
        wallet->UpdateGunStatus();
        Show_Owned();
    }
    Sound_Event(affordable ? &Sound_Controller::playPurchaseDone
                           : &Sound_Controller::playPurchaseRefused);
    if (lf::Text* heading = DialougeHeadingText.get())
        heading->text = affordable ? "Congrats" : "Not Enough Cash";
    if (lf::Text* text = DialougeDescriptionText.get())
        text->text = affordable ? "You Bought Successfully!" : "You Dont Have Enough Cash To Buy!";
    if (lf::GameObject* dialog = IsPurchaseSuccesDialouge.get()) dialog->set_active(true);
}

void Weapons_Screen::BasicButtonClicked(int gunClick) {
    Start_Click(*this, &Weapons_Screen::Close_Dialog, gunClick);
}

// The number is unused, since there is one dialog to close; the parameter is there to match the
// click handler's signature.
void Weapons_Screen::Close_Dialog(int) {
    if (lf::GameObject* dialog = IsPurchaseSuccesDialouge.get()) dialog->set_active(false);
}

// Takes a Weapon_Id, not a list position. The id is saved before the redraw because Show_Owned
// reads it back from the prefs.
void Weapons_Screen::Set_Weapons(int id) {
    Play_Button_Sound();
    lf::world().prefs().set_int(Saved_Keys::WeaponsId, id);
    Show_Owned();
}

int Weapons_Screen::Get_Weapons() {
    return lf::world().prefs().get_int(Saved_Keys::WeaponsId, 0);
}
