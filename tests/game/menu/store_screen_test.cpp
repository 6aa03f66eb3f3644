/*
 * Covers the store with its weapons and items tabs, the result dialog that follows a purchase, and
 * the separate weapons screen. Each test sets the gold in the save, taps its way in and compares
 * the save with what the cards, labels and dialogs show. The two screens share one ownership key
 * per weapon, so a purchase on one must appear on the other. Constants::isDialougeScreen is raised
 * while the store's result dialog is open, and the top bar obeys it.
 */
#include <gtest/gtest.h>

#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "game/menu/Store_ScreenUI.h"
#include "game/menu/UIScreens.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

constexpr const char* store = "Canvas/Store";

class StoreScreen : public lf::test::MenuTest {
  protected:
    void to_store() { tap("Canvas/TopBar/Store"); }
    Store_ScreenUI& screen() { return *object(store).get_component<Store_ScreenUI>(); }
    std::string heading() { return text_at(std::string(store) + "/Result/Heading"); }
    bool result_open() { return shown(std::string(store) + "/Result"); }
    // 0 is the main menu, 3 the store and 4 the weapons screen.
    int current_screen() { return Game_Controller::Instance().ref_UIScreens->current_Screen; }
};

TEST_F(StoreScreen, OpensOnTheWeaponsWithTheItemsTabOffered) {
    to_store();
    EXPECT_EQ(current_screen(), 3);
    EXPECT_TRUE(shown(std::string(store) + "/Weapons"));
    EXPECT_FALSE(shown(std::string(store) + "/Items"));
    // The tab of the open panel takes no taps; the other one does.
    EXPECT_FALSE(button_at(std::string(store) + "/Tabs/Weapons").interactable);
    EXPECT_TRUE(button_at(std::string(store) + "/Tabs/Items").interactable);
    // The list holds the index of the open panel, 0 for Items and 1 for Weapons. Switching tabs
    // replaces the entry, so the list does not grow.
    EXPECT_EQ(screen().Pannels_List, std::vector<int>{1});
    EXPECT_EQ(Game_Controller::Instance().ref_Store_ScreenUI.get(), &screen());

    tap(std::string(store) + "/Tabs/Items");
    EXPECT_TRUE(shown(std::string(store) + "/Items"));
    EXPECT_FALSE(shown(std::string(store) + "/Weapons"));
    EXPECT_EQ(screen().Pannels_List, std::vector<int>{0});
    tap(std::string(store) + "/Tabs/Weapons");
    EXPECT_EQ(screen().Pannels_List, std::vector<int>{1});
    EXPECT_EQ(screen().previouspannel, 0);
}

TEST_F(StoreScreen, AMedikitPackIsBoughtAndTheTopBarFollowsAtOnce) {
    prefs().set_int("Gold", 1000);
    to_store();
    tap(std::string(store) + "/Tabs/Items");
    // The count is taken before the purchase, so the check holds whatever number the save starts
    // with.
    const int medikits = pref("Madikit");
    tap(std::string(store) + "/Items/Medikit5");
    EXPECT_EQ(pref("Madikit"), medikits + 5);
    // The pack costs 800, leaving 200 of 1000.
    EXPECT_EQ(pref("Gold"), 200);
    EXPECT_EQ(text_at("Canvas/TopBar/Gold"), "200");
    EXPECT_TRUE(result_open());
    EXPECT_EQ(heading(), "Congrats");
    EXPECT_TRUE(shown(std::string(store) + "/Result/CongratsButtons"));
    EXPECT_FALSE(shown(std::string(store) + "/Result/NotEnoughButtons"));
    tap(std::string(store) + "/Result/CongratsButtons/OK");
    EXPECT_FALSE(result_open());
    EXPECT_FALSE(Constants::isDialougeScreen);
}

TEST_F(StoreScreen, AWeaponIsBoughtOnceAndReachesTheMissionsFlag) {
    prefs().set_int("Gold", 1000);
    to_store();
    tap(std::string(store) + "/Weapons/M16");
    EXPECT_EQ(pref("Gold"), 200);
    // One purchase writes two flags: this one marks the store's item as owned, and unlockedM16 is
    // the one the missions go by.
    EXPECT_EQ(pref("Weapon_Sub_Item1"), 1);
    EXPECT_EQ(pref("unlockedM16"), 1);
    EXPECT_FALSE(button_at(std::string(store) + "/Weapons/M16").interactable);
    EXPECT_TRUE(shown(std::string(store) + "/Weapons/M16/Equipped"));
    tap(std::string(store) + "/Result/CongratsButtons/OK");
    // Bought already: the button no longer takes taps, and a call from elsewhere opens nothing.
    EXPECT_FALSE(click(std::string(store) + "/Weapons/M16"));
    // Calls the handler directly, past the shut button. The 200 coins left would not pay the 800
    // again, so even a refused attempt would open the dialog; that it stays closed shows the call
    // ends before the wallet is asked.
    screen().SubItemClicked(1);
    run_for(0.2);
    EXPECT_FALSE(result_open());
    EXPECT_FALSE(Constants::isDialougeScreen);
    EXPECT_EQ(pref("Gold"), 200);
}

TEST_F(StoreScreen, TheTopBarIsInertWhileTheResultDialogIsOpenEvenUnderTheVideoOffer) {
    to_store();
    // A fresh save has no gold, so the purchase is refused and the dialog offers its other set of
    // buttons.
    tap(std::string(store) + "/Weapons/Rapture");
    ASSERT_TRUE(result_open());
    EXPECT_EQ(heading(), "Not Enough Cash");
    EXPECT_TRUE(shown(std::string(store) + "/Result/NotEnoughButtons"));
    EXPECT_TRUE(Constants::isDialougeScreen);

    tap(std::string(store) + "/Result/NotEnoughButtons/Video");
    EXPECT_TRUE(shown("Canvas/Video"));
    EXPECT_TRUE(result_open());
    // The button itself still accepts the tap, or tap would fail. It is the handler that ignores
    // it while the flag is up, and the video offer on top does not lower the flag.
    tap("Canvas/TopBar/Back");
    EXPECT_EQ(current_screen(), 3);

    tap(std::string(store) + "/Result/NotEnoughButtons/Cancel");
    EXPECT_FALSE(result_open());
    EXPECT_FALSE(Constants::isDialougeScreen);
    tap("Canvas/TopBar/Back");
    EXPECT_EQ(current_screen(), 0);
}

TEST_F(StoreScreen, TabIndexTwoOpensTheNextLevelInsteadOfAPanel) {
    // A mission has to be selected first, because the level that opens is saved under that
    // mission's key.
    tap("Canvas/MainMenu/Play");
    tap("Canvas/MissionSelection/Mission1");
    to_store();
    screen().ButtonClicked(2);
    run_for(0.2);
    EXPECT_EQ(pref("Mission1Levels"), 2);
    // Index 2 has no panel, so the open panel and the list stay as they were on Weapons.
    EXPECT_EQ(screen().currentpannel, 1);
    EXPECT_EQ(screen().Pannels_List, std::vector<int>{1});
}

constexpr const char* weapons = "Canvas/Weapons";

TEST_F(StoreScreen, TheWeaponsScreenBuysThroughTheWalletAndShowsTheOutcome) {
    struct Case {
        int gold;
        const char* heading;
        const char* text;
        // One expected value serves both ownership keys, and a weapon with flag 1 must have its
        // store button shut.
        int gold_after, flag;
    };
    // The price is 1500: the first round pays it exactly and the second is one coin short.
    const Case cases[] = {
        {1500, "Congrats", "You Bought Successfully!", 0, 1},
        {1499, "Not Enough Cash", "You Dont Have Enough Cash To Buy!", 1499, 0},
    };
    for (const Case& c : cases) {
        prefs().set_int("Gold", c.gold);
        // Both rounds share one save, so the purchase of the first round has to be cleared before
        // the second.
        prefs().set_int("Weapon_Sub_Item4", 0);
        prefs().set_int("unlockA400", 0);
        // Opens the menu again, so that the screens read the changed save and the taps start from
        // the main menu.
        MenuTest::SetUp();
        to_store();
        tap(std::string(store) + "/Weapons/WeaponsScreen");
        ASSERT_EQ(current_screen(), 4);
        tap(std::string(weapons) + "/A400/Buy");
        EXPECT_TRUE(shown(std::string(weapons) + "/Result")) << c.gold;
        EXPECT_EQ(text_at(std::string(weapons) + "/Result/Heading"), c.heading);
        EXPECT_EQ(text_at(std::string(weapons) + "/Result/Description"), c.text);
        EXPECT_EQ(pref("Gold"), c.gold_after);
        EXPECT_EQ(pref("Weapon_Sub_Item4"), c.flag);
        EXPECT_EQ(pref("unlockA400"), c.flag);
        EXPECT_EQ(button_at(std::string(store) + "/Weapons/A400").interactable, c.flag == 0);
        tap(std::string(weapons) + "/Result/OK");
        EXPECT_FALSE(shown(std::string(weapons) + "/Result"));
    }
}

TEST_F(StoreScreen, TheWeaponsScreenDoesNotSellAWeaponTwiceAndRemembersTheChoice) {
    prefs().set_int("Gold", 5000);
    // Ownership comes from the save alone here, without a purchase, and must be there before the
    // weapons screen opens.
    prefs().set_int("Weapon_Sub_Item2", 1);
    tap("Canvas/TopBar/Store");
    tap(std::string(store) + "/Weapons/WeaponsScreen");
    EXPECT_EQ(text_at(std::string(weapons) + "/Shotgun/Buy"), "Owned");
    EXPECT_FALSE(click(std::string(weapons) + "/Shotgun/Buy")) << "an owned weapon's Buy is shut";
    run_for(0.2);
    EXPECT_EQ(pref("Gold"), 5000);
    EXPECT_FALSE(shown(std::string(weapons) + "/Result"));
    tap(std::string(weapons) + "/Shotgun/Equip");
    // Equip stores the weapon's number, the same 2 as in Weapon_Sub_Item2.
    EXPECT_EQ(pref("WeaponsId"), 2);
}

}  // namespace
