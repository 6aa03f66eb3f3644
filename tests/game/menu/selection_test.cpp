/*
 * Walks from the main menu through mission and level selection to the loading of a mission.
 * Progress lives in the save: UnlockedMissions holds the highest open mission, and a key such as
 * Mission1Levels holds the highest open level of that mission. Tests write these and the gold
 * before entering a screen, then read the cards, the popup, the controller's selection and the
 * save. The last two follow the loading overlay, whose timing and progress bar are observed until
 * the scene changes.
 */
#include <gtest/gtest.h>

#include "game/core/Game_Controller.h"
#include "game/menu/Level_SelectionUI.h"
#include "game/menu/Mission_SelectionUI.h"
#include "game/menu/UIScreens.h"
#include "game/menu/loadingScene.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

constexpr const char* missions = "Canvas/MissionSelection";
constexpr const char* levels = "Canvas/LevelSelection";

class Selection : public lf::test::MenuTest {
  protected:
    std::string mission(int n) { return std::string(missions) + "/Mission" + std::to_string(n); }
    std::string level(int n) { return std::string(levels) + "/Level" + std::to_string(n); }
    // A card shows its lock and price, or says it is open: never both.
    bool mission_locked(int n) {
        const bool locked = shown(mission(n) + "/Lock");
        // Every query of a card's lock also checks that exactly one of its two marks is visible,
        // so the loops over all missions check this for each card.
        EXPECT_NE(locked, shown(mission(n) + "/Open")) << mission(n);
        return locked;
    }
    // Both halves are needed: an open level must take clicks and must not show its lock.
    bool level_open(int n) { return button_at(level(n)).enabled() && !shown(level(n) + "/Lock"); }
    std::string level_sprite(int n) {
        return object(level(n)).get_component<lf::Image>()->sprite.name;
    }
    // 1 is the mission selection and 2 the level selection.
    int screen() { return Game_Controller::Instance().ref_UIScreens->current_Screen; }
    std::string popup_heading() { return text_at(std::string(missions) + "/Popup/Heading"); }
    std::string popup_message() { return text_at(std::string(missions) + "/Popup/Message"); }

    void to_missions() { tap("Canvas/MainMenu/Play"); }
    // Mission n must already be open in the save. A tap on a locked one tries to buy it and stays
    // on the mission screen.
    void to_levels_of(int n) {
        to_missions();
        tap(mission(n));
    }
};

TEST_F(Selection, AFreshSaveOpensMissionOneAndItsFirstLevelOnly) {
    to_missions();
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(mission_locked(n), n > 1) << n;
    EXPECT_EQ(Game_Controller::Instance().getTotalMissions(), 7);
    tap(mission(1));
    EXPECT_EQ(screen(), 2);
    EXPECT_EQ(Game_Controller::Instance().selected_Mission, 1);
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(level_open(n), n == 1) << n;
    EXPECT_EQ(text_at(std::string(levels) + "/GoldReward"), "300");
    EXPECT_EQ(text_at(std::string(levels) + "/Description"),
              "Clear the yard and defuse the bomb at the gate.");
    // Entering the screen selects level 1 without a click, so its card is already highlighted.
    EXPECT_EQ(level_sprite(1), "ui/level_clicked");
    EXPECT_EQ(Game_Controller::Instance().getTotalLevels(), 25);
}

TEST_F(Selection, ALockedMissionIsBoughtWithCoinsAndEnteredWithTheNextClick) {
    prefs().set_int("Gold", 1000);
    to_missions();
    tap(mission(2));
    // Mission 2 costs 1000, so the purchase takes the whole balance.
    EXPECT_EQ(pref("Gold"), 0);
    EXPECT_EQ(pref("UnlockedMissions"), 0 + 2);
    EXPECT_FALSE(mission_locked(2));
    EXPECT_TRUE(shown(std::string(missions) + "/Popup"));
    EXPECT_EQ(popup_heading(), "Congratulation");
    EXPECT_EQ(popup_message(), "You have successfully unlocked the next Mission.");
    // Buying does not enter the mission: the screen stays at 1 until the card is tapped again.
    EXPECT_EQ(screen(), 1);
    EXPECT_EQ(text_at("Canvas/TopBar/Gold"), "0");

    tap(std::string(missions) + "/Popup/Close");
    EXPECT_FALSE(shown(std::string(missions) + "/Popup"));
    tap(mission(2));
    EXPECT_EQ(screen(), 2);
    EXPECT_EQ(Game_Controller::Instance().selected_Mission, 2);
    EXPECT_EQ(pref("Gold"), 0);
}

TEST_F(Selection, ALockedMissionWithOneCoinTooFewStaysLocked) {
    prefs().set_int("Gold", 999);
    to_missions();
    tap(mission(2));
    EXPECT_EQ(pref("Gold"), 999);
    // Checks for the key itself, because a refused purchase must write nothing, not even an
    // unchanged value.
    EXPECT_FALSE(prefs().has_key("UnlockedMissions"));
    EXPECT_TRUE(mission_locked(2));
    EXPECT_EQ(popup_heading(), "Not enough Coins");
    EXPECT_EQ(popup_message(), "Go to sotre and purchase some Coins.");
    EXPECT_EQ(screen(), 1);
}

TEST_F(Selection, BuyingAHigherMissionOpensTheOnesBelowAndNeverLowersTheProgress) {
    prefs().set_int("Gold", 2500);
    to_missions();
    tap(mission(3));
    EXPECT_EQ(pref("UnlockedMissions"), 3);
    // Mission 3 costs 2000, leaving 500 of 2500, and missions 1 to 3 open together because the
    // save keeps one highest number.
    EXPECT_EQ(pref("Gold"), 500);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(mission_locked(n), n > 3) << n;
    // Mission 2 is open now: a click enters it instead of selling it again.
    tap(std::string(missions) + "/Popup/Close");
    tap(mission(2));
    EXPECT_EQ(screen(), 2);
    // Writing a 2 here would lock mission 3 again, since everything above the saved number is
    // shut.
    EXPECT_EQ(pref("UnlockedMissions"), 3);
    EXPECT_EQ(pref("Gold"), 500);
}

TEST_F(Selection, AStoredProgressAboveTheCountsOpensEverything) {
    // 40 is above the 7 missions and 90 above the 25 levels, so a value past the end must count as
    // everything open and not upset the screens.
    prefs().set_int("UnlockedMissions", 40);
    prefs().set_int("Mission2Levels", 90);
    to_missions();
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(mission_locked(n)) << n;
    tap(mission(2));
    for (int n = 1; n <= 25; ++n) EXPECT_TRUE(level_open(n)) << n;
}

TEST_F(Selection, ALevelClickedShowsItsRewardsAndBecomesTheChoice) {
    // With 10 saved, level 7 can be chosen while level 11 is still locked. The save has to be set
    // before the screen is entered.
    prefs().set_int("Mission1Levels", 10);
    to_levels_of(1);
    tap(level(7));
    EXPECT_EQ(text_at(std::string(levels) + "/GoldReward"), "540");
    // The text names the level after the chosen one: 7 + 1 is 8.
    EXPECT_EQ(text_at(std::string(levels) + "/CashReward"), "Win to open level 8");
    EXPECT_EQ(text_at(std::string(levels) + "/Description"),
              "Defuse the device in the old pump house.");
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 7);
    EXPECT_EQ(level_sprite(7), "ui/level_clicked");
    EXPECT_EQ(level_sprite(1), "ui/level_normal");
    // A locked level cannot be chosen.
    EXPECT_FALSE(click(level(11)));
    run_for(0.2);
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 7);
}

TEST_F(Selection, ASecondVisitStartsAgainOnLevelOneWithItsHighlightAndTexts) {
    prefs().set_int("Mission1Levels", 10);
    to_levels_of(1);
    tap(level(7));
    // Goes back one screen to the missions, so the same level screen is entered a second time with
    // level 7 still highlighted from before.
    tap("Canvas/TopBar/Back");
    tap(mission(1));
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
    EXPECT_EQ(level_sprite(1), "ui/level_clicked");
    EXPECT_EQ(level_sprite(7), "ui/level_normal");
    EXPECT_EQ(text_at(std::string(levels) + "/GoldReward"), "300");
    EXPECT_EQ(text_at(std::string(levels) + "/Description"),
              "Clear the yard and defuse the bomb at the gate.");
    // The next click moves the highlight from level 1.
    tap(level(4));
    EXPECT_EQ(level_sprite(1), "ui/level_normal");
    EXPECT_EQ(level_sprite(4), "ui/level_clicked");
}

TEST_F(Selection, NextShowsTheLoadingOverlayWhichLoadsTheChosenMissionTwoSecondsLater) {
    prefs().set_int("UnlockedMissions", 3);
    to_levels_of(3);
    tap(std::string(levels) + "/Next");
    ASSERT_TRUE(shown("Canvas/Loading"));
    lf::Image& bar = *object("Canvas/Loading/Bar").get_component<lf::Image>();
    EXPECT_EQ(bar.fill_amount(), 0.0f);
    // The field is read by name through the type's registered description, which gives its value
    // as text.
    const lf::TypeInfo& type = *world.types().find("loadingScene");
    loadingScene& overlay = *object("Canvas/Loading").get_component<loadingScene>();
    // The tap has already run 0.2 s, of which the click's wait took 0.1 s, so the overlay is about
    // 1.8 s old here and must not have begun loading. The next 0.5 s carries it past two seconds.
    run_for(1.7);
    EXPECT_EQ(type.read_field(&overlay, "ref_Loading_Sync"), "none");
    // The overlay goes with the menu once the mission has loaded.
    run_for(0.5);
    EXPECT_EQ(world.scene_name(), "GamePlayRegion03");
}

// Reads the loading bar in every frame, after the overlay has set it.
class BarWatcher : public lf::Behaviour {
  public:
    lf::Ref<lf::Image> bar;
    std::vector<float> seen;
    void update() override {
        // The watcher outlives the menu and its bar, so the reference is checked in every frame
        // and nothing is recorded once the image is gone.
        if (lf::Image* image = bar.get()) seen.push_back(image->fill_amount());
    }
};

TEST_F(Selection, TheLoadingBarFollowsTheLoadsProgressUntilTheSceneSwitches) {
    to_levels_of(1);
    // Entry 0 is the scene for mission 1. It is replaced before Next is tapped, so the overlay
    // loads the test scene instead.
    object("Canvas/Loading").get_component<loadingScene>()->ref_sceneList[0] = "test/core_Second";
    lf::GameObject& watcher_object = world.create_object("Watcher");
    // Without this the watcher would go with the menu's scene, and the values it has seen could
    // not be read after the switch.
    world.keep_across_loads(watcher_object);
    BarWatcher& watcher = watcher_object.add_component<BarWatcher>();
    watcher.bar = object("Canvas/Loading/Bar").get_component<lf::Image>();
    tap(std::string(levels) + "/Next");
    run_for(2.5);
    ASSERT_EQ(world.scene_name(), "test/core_Second");
    // Stops the test when fewer than two values were recorded, because the last check indexes the
    // one before the end.
    ASSERT_GE(watcher.seen.size(), 2u);
    // The bar stays at 0 through the wait and shows 0.9 in the last frame before the switch; it is
    // never seen full.
    EXPECT_FLOAT_EQ(watcher.seen.back(), 0.9f);
    EXPECT_EQ(watcher.seen[watcher.seen.size() - 2], 0.0f);
}

}  // namespace
