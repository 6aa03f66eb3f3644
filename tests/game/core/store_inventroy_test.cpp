/*
 * Drives the wallet through adding, spending and buying, and checks both the saved amounts and
 * what the store screen shows. The fixture builds a store screen and a two-category catalogue, and
 * the wallet registers with Game_Controller when it wakes. A purchase then goes from ItemClicked
 * through the price check to the preferences, the Constants flags and the result dialog. Balances
 * are kept in the preferences, so tests set gold there directly, and they must call build before
 * touching the wallet or the screen. Most run one frame after build so that the first-time grant
 * is already done.
 */
#include "game/core/Store_Inventroy.h"

#include <climits>

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "game/menu/ActionHandler.h"
#include "game/menu/Store_ScreenUI.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

// Counts how often the wallet event is raised; it is a Behaviour because the event is subscribed
// to with an owning component and a member function.
struct Counter : lf::Behaviour {
    int raised = 0;
    void Count() { ++raised; }
};

// A wallet with a small catalogue (category 0: medikits and armour; category 1: two weapons)
// and a store screen whose result dialog shows what a purchase did.
class Wallet : public WorldTest {
  protected:
    // Sets the active flag after parenting, so a dialog or label can start hidden.
    lf::GameObject& child(lf::GameObject& parent, const char* name, bool active = true) {
        lf::GameObject& made = world.create_object(name, &parent);
        made.set_active(active);
        return made;
    }
    lf::Text& label(lf::GameObject& parent, const char* name, bool active = true) {
        return child(parent, name, active).add_component<lf::Text>();
    }

    // Makes the button and its hidden Equipped label, and returns the catalogue entry that refers
    // to them. The entry sells nothing until build places it in the weapons category, where its
    // position decides the Weapon_Sub_Item number.
    Inventory_subTypes weapon(lf::GameObject& panel, const char* name, const char* key, int price) {
        lf::GameObject& button = child(panel, name);
        Inventory_subTypes item;
        item.inventory_Sub_name = key;
        item.ref_obj = button.add_component<lf::Button>();
        item.equipped_text = label(button, "Equipped", false);
        item.price = price;
        return item;
    }

    // Builds the objects; the wallet wakes (and registers) as it is added.
    void build(bool wallet_active = true) {
        lf::GameObject& store = world.create_object("Store");
        lf::GameObject& items = child(store, "Items");
        lf::GameObject& guns = child(store, "Weapons");
        lf::GameObject& dialog = child(store, "Dialog", false);
        lf::GameObject& congrats = child(dialog, "CongratsButtons");
        lf::GameObject& short_of_cash = child(dialog, "NotEnoughButtons");

        screen = &store.add_component<Store_ScreenUI>();
        // The panels are listed in the order of the catalogue categories: items first, weapons
        // second.
        screen->ref_Pannles = {items, guns};
        screen->IsPurchaseSuccessDialouge = dialog;
        screen->congrats_Dialouge_Btns = congrats;
        screen->not_Enough_Cash_Dialouge_Btns = short_of_cash;
        screen->PurchaseDialougeHeading = label(dialog, "Heading");
        screen->PurchaseDialougeDescription = label(dialog, "Description");

        lf::GameObject& holder = world.create_object("Wallet");
        // Kept inactive while the component is added and filled, so that the wallet wakes with its
        // catalogue and label in place. Otherwise it would wake on empty fields and could not set
        // up the weapon buttons.
        holder.set_active(false);
        wallet = &holder.add_component<Store_Inventroy>();
        wallet->ref_Madikit_Text = label(holder, "MedikitCount");
        Inventory_Types medikits{"Items", "Madikit", {}};
        Inventory_subTypes pack;
        pack.price = 800;
        // One purchase of this pack adds five medikits for 800 gold.
        pack.quantity = 5;
        medikits.ref_Inventory_Sub_Types = {pack};
        Inventory_Types weapons{"Weapons", "", {}};
        weapons.ref_Inventory_Sub_Types = {weapon(guns, "Rapture", "unlockedRapture", 500),
                                           weapon(guns, "M16", "unlockedM16", 700)};
        // The order here fixes the indices used with ItemClicked: category 0 holds the medikit
        // pack, category 1 holds Rapture at 0 and M16 at 1.
        wallet->ref_Inventory_Types = {medikits, weapons};
        holder.set_active(wallet_active);
    }

    // An absent key reads as 0 here, so tests that care about the difference ask has_key instead.
    int pref(std::string_view key) { return prefs().get_int(key, 0); }
    // The index counts within the weapons category and is not checked, so it must be 0 or 1 for
    // this catalogue.
    lf::Button& weapon_button(int i) {
        return *wallet->ref_Inventory_Types[1]
                    .ref_Inventory_Sub_Types[static_cast<size_t>(i)]
                    .ref_obj;
    }
    // Reads the label's own flag, so the answer does not depend on whether its panels are shown.
    bool equipped_shown(int i) {
        return wallet->ref_Inventory_Types[1]
            .ref_Inventory_Sub_Types[static_cast<size_t>(i)]
            .equipped_text->game_object()
            .active_self();
    }
    std::string heading() { return screen->PurchaseDialougeHeading->text; }
    bool dialog_open() { return screen->IsPurchaseSuccessDialouge->active_self(); }

    // Both pointers are null until build runs and point to components owned by their game objects.
    Store_ScreenUI* screen = nullptr;
    Store_Inventroy* wallet = nullptr;
};

TEST_F(Wallet, TheFirstActivationOnAFreshInstallGrantsOneMedikitAndLaterOnesDoNot) {
    build();
    EXPECT_EQ(Game_Controller::Instance().ref_Store_Inventory.get(), wallet);
    // The grant and its label are checked after one frame, once the wallet has had its first
    // update.
    run_frames(1);
    EXPECT_EQ(pref("Madikit"), 1);
    EXPECT_EQ(pref("First_Time"), 1);
    EXPECT_EQ(wallet->ref_Madikit_Text->text, "1");

    // Neither waking the same wallet again nor creating a second one may repeat the grant. The
    // saved First_Time key decides this, not any state held in the component.
    wallet->game_object().set_active(false);
    wallet->game_object().set_active(true);
    run_frames(1);
    lf::GameObject& again = world.create_object("SecondWallet");
    again.add_component<Store_Inventroy>();
    run_frames(1);
    EXPECT_EQ(pref("Madikit"), 1);
}

TEST_F(Wallet, AddsAndSpendsIgnoreAmountsOfZeroOrLessYetWriteTheKey) {
    build();
    run_frames(1);
    struct Case {
        const char* what;
        // A pointer to the wallet method under test, so that one loop covers adds and spends of
        // different currencies.
        void (Store_Inventroy::*call)(int);
        const char* key;
        int start, amount, after;
    };
    // Negative amounts are dropped rather than reversed: adding -50 to 10 leaves 10, and spending
    // -30 from 100 leaves 100. Sums are held within the int range, so INT_MAX - 10 plus 100 gives
    // INT_MAX, and INT_MIN + 5 minus 100 gives INT_MIN instead of wrapping round.
    const Case cases[] = {
        {"gold +50", &Store_Inventroy::Set_Total_Gold, "Gold", 10, 50, 60},
        {"gold -50 ignored", &Store_Inventroy::Set_Total_Gold, "Gold", 10, -50, 10},
        {"gold 0 ignored", &Store_Inventroy::Set_Total_Gold, "Gold", 10, 0, 10},
        {"spend 30", &Store_Inventroy::Consume_Total_Gold, "Gold", 100, 30, 70},
        {"spend -30 ignored", &Store_Inventroy::Consume_Total_Gold, "Gold", 100, -30, 100},
        {"gems +7", &Store_Inventroy::Set_Total_Gems, "Gems", 0, 7, 7},
        {"gems -7 ignored", &Store_Inventroy::Set_Total_Gems, "Gems", 3, -7, 3},
        {"medikits +2", &Store_Inventroy::Set_Madikit, "Madikit", 1, 2, 3},
        {"medikits -1 ignored", &Store_Inventroy::Set_Madikit, "Madikit", 1, -1, 1},
        {"armour +1", &Store_Inventroy::Set_Armor, "Armor", 0, 1, 1},
        {"gold stops at the top of the range", &Store_Inventroy::Set_Total_Gold, "Gold",
         INT_MAX - 10, 100, INT_MAX},
        {"a spend stops at the bottom of the range", &Store_Inventroy::Consume_Total_Gold, "Gold",
         INT_MIN + 5, 100, INT_MIN},
    };
    for (const Case& c : cases) {
        // Each row sets its own starting amount, so the rows do not depend on one another even
        // when they share a key.
        prefs().set_int(c.key, c.start);
        (wallet->*c.call)(c.amount);
        EXPECT_EQ(pref(c.key), c.after) << c.what;
    }

    prefs().set_int("Missiles", 5);
    // Set_Inventory is the exception to the rule above: it takes negative amounts, so 5 with -2
    // leaves 3.
    wallet->Set_Inventory("Missiles", -2);
    EXPECT_EQ(pref("Missiles"), 3);
}

TEST_F(Wallet, AKeyThatWasAbsentIsWrittenEvenWhenTheAmountIsIgnored) {
    build();
    // Needed because pref returns 0 for an absent key too, and the last check alone would prove
    // nothing.
    ASSERT_FALSE(prefs().has_key("Gold"));
    wallet->Set_Total_Gold(-1);
    EXPECT_TRUE(prefs().has_key("Gold"));
    EXPECT_EQ(pref("Gold"), 0);
}

TEST_F(Wallet, EveryChangeRaisesTheWalletEventAndShowsTheMedikitCount) {
    build();
    // Lets the first medikit be granted before the counter subscribes, so the count starts from a
    // settled wallet.
    run_frames(1);
    Counter& counter = world.create_object("Counter").add_component<Counter>();
    ActionHandler::ref_UpdateUI.subscribe(counter, &Counter::Count);
    wallet->Set_Total_Gold(5);
    // A spend of 0 changes no balance but still raises the event, which is why four calls give a
    // count of 4.
    wallet->Consume_Total_Gold(0);
    wallet->Set_Madikit(4);
    wallet->Set_Inventory("Madikit", 1);
    EXPECT_EQ(counter.raised, 4);
    // One granted medikit, plus 4, plus 1 gives 6.
    EXPECT_EQ(wallet->ref_Madikit_Text->text, "6");
    // Marking a weapon as bought raises no wallet event, so the count stays at 4.
    wallet->Set_WeaponsList(0);
    EXPECT_EQ(counter.raised, 4);
}

TEST_F(Wallet, ANonWeaponPurchaseAtTheExactPriceAndOneShort) {
    build();
    run_frames(1);
    struct Case {
        int gold;
        bool bought;
        int gold_after, medikits_after;
        const char* heading;
    };
    // At exactly 800 gold the pack is sold, leaving 0 gold and 1 + 5 = 6 medikits. At 799 nothing
    // changes but the dialog still opens, with the other heading and the other set of buttons.
    const Case cases[] = {{800, true, 0, 6, "Congrats"}, {799, false, 799, 1, "Not Enough Cash"}};
    for (const Case& c : cases) {
        prefs().set_int("Gold", c.gold);
        prefs().set_int("Madikit", 1);
        wallet->ItemClicked(0, 0);
        // This is the shared flag holding the outcome of the last purchase, not the wallet method
        // of the same name.
        EXPECT_EQ(Constants::isValidPurchase, c.bought) << c.gold;
        EXPECT_EQ(pref("Gold"), c.gold_after) << c.gold;
        EXPECT_EQ(pref("Madikit"), c.medikits_after) << c.gold;
        EXPECT_EQ(heading(), c.heading) << c.gold;
        EXPECT_TRUE(dialog_open()) << c.gold;
        EXPECT_TRUE(Constants::isDialougeScreen) << c.gold;
        EXPECT_EQ(screen->congrats_Dialouge_Btns->active_self(), c.bought) << c.gold;
        EXPECT_EQ(screen->not_Enough_Cash_Dialouge_Btns->active_self(), !c.bought) << c.gold;
    }
}

TEST_F(Wallet, BuyingAWeaponMarksItBoughtUnderBothKeysAndDisablesItsButton) {
    build();
    run_frames(1);
    prefs().set_int("Gold", 500);
    wallet->ItemClicked(1, 0);
    EXPECT_EQ(pref("Gold"), 0);
    // A sale writes the numbered key that the store reads and also the weapon's own key from the
    // catalogue; both have to agree that it is owned.
    EXPECT_EQ(pref("Weapon_Sub_Item0"), 1);
    EXPECT_EQ(pref("unlockedRapture"), 1);
    EXPECT_TRUE(Constants::isValidPurchase);
    EXPECT_EQ(heading(), "Congrats");
    EXPECT_EQ(screen->PurchaseDialougeDescription->text, "You Bought Successfully!");
    EXPECT_FALSE(weapon_button(0).interactable);
    EXPECT_TRUE(equipped_shown(0));
    // The second weapon is checked as well, to show that a sale updates the row that was bought
    // and leaves its neighbour on offer.
    EXPECT_TRUE(weapon_button(1).interactable);
    EXPECT_FALSE(equipped_shown(1));
    EXPECT_TRUE(log().contains("purchased successfully"));
}

TEST_F(Wallet, AWeaponShortOfGoldChangesNothingAndSaysSo) {
    build();
    run_frames(1);
    // One below the M16 price of 700.
    prefs().set_int("Gold", 699);
    wallet->ItemClicked(1, 1);
    EXPECT_EQ(pref("Gold"), 699);
    EXPECT_EQ(pref("Weapon_Sub_Item1"), 0);
    // Asks for absence, since a refused sale must not even write the weapon's key.
    EXPECT_FALSE(prefs().has_key("unlockedM16"));
    EXPECT_FALSE(Constants::isValidPurchase);
    EXPECT_EQ(heading(), "Not Enough Cash");
    EXPECT_TRUE(weapon_button(1).interactable);
}

TEST_F(Wallet, AWeaponAlreadyBoughtOrWithStatusTwoIsNotSoldAndOpensNoDialog) {
    // Stored before build, so the wallet finds both states as it wakes.
    prefs().set_int("Weapon_Sub_Item0", 1);
    prefs().set_int("Weapon_Sub_Item1", 2);
    build();
    run_frames(1);
    // Only a status of exactly 1 shows a weapon as bought.
    EXPECT_FALSE(weapon_button(0).interactable);
    EXPECT_TRUE(equipped_shown(0));
    EXPECT_TRUE(weapon_button(1).interactable);
    EXPECT_FALSE(equipped_shown(1));

    prefs().set_int("Gold", 5000);
    // With 5000 gold price is no obstacle, so the stored status alone stops both sales. Status 2
    // blocks a sale although its button still looks available.
    for (int i : {0, 1}) wallet->ItemClicked(1, i);
    EXPECT_EQ(pref("Gold"), 5000);
    EXPECT_FALSE(dialog_open());
    EXPECT_FALSE(Constants::isDialougeScreen);
    EXPECT_TRUE(wallet->Is_Weapons_Already_Purchased(1));
}

TEST_F(Wallet, TheWeaponButtonsFollowTheSaveOnEveryActivation) {
    build();
    run_frames(1);
    EXPECT_TRUE(weapon_button(1).interactable);
    prefs().set_int("Weapon_Sub_Item1", 1);
    // The changed key is not noticed by itself; the buttons are refreshed as the object is
    // activated again. No frame runs afterwards, so the refresh has to happen during the
    // activation.
    wallet->game_object().set_active(false);
    wallet->game_object().set_active(true);
    EXPECT_FALSE(weapon_button(1).interactable);
    EXPECT_TRUE(equipped_shown(1));
}

TEST_F(Wallet, AnItemThatIsNotInTheCatalogueIsRefusedWithALine) {
    build();
    run_frames(1);
    prefs().set_int("Gold", 5000);
    // The pairs step just outside the catalogue on each side: category 2 and -1, item 1 where the
    // pack is the only entry, then items 2 and -1 among the two weapons. Each must be turned away
    // before it is used as an index.
    for (auto [category, item] : {std::pair{2, 0}, {-1, 0}, {0, 1}, {1, 2}, {1, -1}})
        wallet->ItemClicked(category, item);
    EXPECT_EQ(pref("Gold"), 5000);
    EXPECT_FALSE(dialog_open());
    EXPECT_TRUE(log().contains("Store_Inventroy: no store category 2"));
    EXPECT_TRUE(log().contains("Store_Inventroy: no item 2 in store category 1"));
}

TEST_F(Wallet, APurchaseWithNoStoreScreenStillBuys) {
    build();
    run_frames(1);
    // Drops the registered screen, so the sale has nowhere to show its dialog. Payment must not
    // depend on that: 900 - 800 leaves 100.
    Game_Controller::Instance().ref_Store_ScreenUI.reset();
    prefs().set_int("Gold", 900);
    wallet->ItemClicked(0, 0);
    EXPECT_EQ(pref("Gold"), 100);
    EXPECT_TRUE(Constants::isValidPurchase);
}

TEST_F(Wallet, TheGuardsAndTheWeaponStatusReadTheSave) {
    build();
    prefs().set_int("Gold", 300);
    // The price check is inclusive: 300 gold pays for 300 but not for 301.
    EXPECT_TRUE(wallet->isValidPurchase(300));
    EXPECT_FALSE(wallet->isValidPurchase(301));
    // Index 6 lies outside the two-weapon catalogue built here, so these calls work on the
    // numbered key and need no catalogue entry.
    EXPECT_EQ(wallet->Get_Weapon_Status(6), 0);
    wallet->Set_WeaponsList(6);
    EXPECT_EQ(pref("Weapon_Sub_Item6"), 1);
    wallet->unlockWeapon("unlockMP44");
    EXPECT_EQ(pref("unlockMP44"), 1);
}

}  // namespace
