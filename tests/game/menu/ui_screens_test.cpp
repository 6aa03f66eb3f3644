/*
 * Exercises the menu's screen switcher on the loaded Main_MenuS scene through button taps, direct
 * calls and the static ActionHandler hub. One shared check compares the current number, the
 * history and the four panels together, so a switch that updates just part of that state fails.
 * The history holds the screens left behind, oldest first, and going back takes the last one off.
 * Taps need game time to pass before the check, while direct calls are checked at once.
 */
#include "game/menu/UIScreens.h"

#include <gtest/gtest.h>

#include "game/core/Game_Controller.h"
#include "game/menu/ActionHandler.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

class Screens : public WorldTest {
  protected:
    void SetUp() override { open("Main_MenuS"); }

    UIScreens& screens() { return *Game_Controller::Instance().ref_UIScreens; }

    // Taps and lets the click's routines and the screen change run.
    void tap(std::string_view path) {
        // A failed assertion leaves this helper but not the test, so the check after it still runs
        // and reports the screen that stayed.
        ASSERT_TRUE(click(path)) << path;
        run_for(0.2);
    }

    void expect_shown(int screen, std::vector<int> history) {
        EXPECT_EQ(screens().current_Screen, screen);
        EXPECT_EQ(screens().screenList, history);
        // The index here is the screen number, so the order has to match the switcher's numbering,
        // from 0 for the main menu to 3 for the store.
        const char* panels[] = {"Canvas/MainMenu", "Canvas/MissionSelection",
                                "Canvas/LevelSelection", "Canvas/Store"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(object(panels[i]).active_self(), i == screen) << panels[i];
    }
};

TEST_F(Screens, PlayChooseAndBackWalkTheHistory) {
    expect_shown(0, {});
    tap("Canvas/MainMenu/Play");
    expect_shown(1, {0});
    tap("Canvas/MissionSelection/Mission1");
    expect_shown(2, {0, 1});
    tap("Canvas/TopBar/Back");
    expect_shown(1, {0});
    tap("Canvas/TopBar/Back");
    expect_shown(0, {});
}

TEST_F(Screens, StoreFromLevelSelectionThenThreeBacks) {
    screens().setScreen(1);
    screens().setScreen(2);
    tap("Canvas/TopBar/Store");
    expect_shown(3, {0, 1, 2});
    screens().BackPressed();
    expect_shown(2, {0, 1});
    screens().BackPressed();
    expect_shown(1, {0});
    screens().BackPressed();
    expect_shown(0, {});
}

TEST_F(Screens, SwitchingToTheShownScreenKeepsTheHistory) {
    screens().setScreen(3);
    // A second entry would make the history {0, 3}, and Back would then seem to do nothing.
    screens().setScreen(3);
    expect_shown(3, {0});
}

TEST_F(Screens, GoingToTheMainMenuDirectlyAddsToTheHistory) {
    screens().setScreen(1);
    // Screen 0 is an ordinary destination, not a reset: screen 1 is added behind it, so Back
    // returns there.
    screens().setScreen(0);
    expect_shown(0, {0, 1});
    screens().BackPressed();
    expect_shown(1, {0});
}

TEST_F(Screens, BackWithNoHistoryKeepsTheShownScreen) {
    screens().BackPressed();
    expect_shown(0, {});
}

TEST_F(Screens, AScreenNumberWithNoPanelIsRefusedWhole) {
    screens().setScreen(1);
    // Neither bad number may move the current screen or leave an entry in the history.
    screens().setScreen(7);
    screens().setScreen(-1);
    expect_shown(1, {0});
    EXPECT_TRUE(log().contains("UIScreens: no screen 7"));
}

TEST_F(Screens, TheHubReachesOnlyAnActiveSwitcher) {
    object("Canvas").set_active(false);
    // A request made while the canvas is inactive is dropped, not held until the canvas returns.
    ActionHandler::setUIScreen(1);
    object("Canvas").set_active(true);
    expect_shown(0, {});
    ActionHandler::setUIScreen(2);
    expect_shown(2, {0});
}

class WalletDisplay : public lf::Behaviour {
  public:
    int refreshed = 0;
    void Refresh() { ++refreshed; }
};

TEST_F(Screens, ASecondHubInAReloadedSceneRemovesItselfAndTheEventsKeepTheirSubscribers) {
    ActionHandler* first = ActionHandler::instance.get();
    ASSERT_NE(first, nullptr);
    lf::GameObject& kept = world.create_object("KeptDisplay");
    // The display outlives the load, so its subscription shows whether the event's list does too.
    world.keep_across_loads(kept);
    WalletDisplay& display = kept.add_component<WalletDisplay>();
    ActionHandler::ref_UpdateUI.subscribe(display, &WalletDisplay::Refresh);
    world.load_scene("Main_MenuS");
    run_frames(2);

    EXPECT_EQ(ActionHandler::instance.get(), first);
    EXPECT_EQ(world.find_all<ActionHandler>().size(), 1u);
    // The old switcher left with its scene; the new one is the one subscriber.
    EXPECT_EQ(ActionHandler::ref_UIScreens.size(), 1u);
    ActionHandler::setUIScreen(3);
    expect_shown(3, {0});
    // The new scene's wallet has already refreshed the displays as it started.
    const int before = display.refreshed;
    EXPECT_GT(before, 0);
    ActionHandler::Update_UI();
    // A rise of exactly one shows that the reload neither lost the subscription nor doubled it.
    EXPECT_EQ(display.refreshed, before + 1);
}

TEST_F(Screens, AButtonOnAHiddenPanelCannotBeTapped) {
    EXPECT_FALSE(click("Canvas/TopBar/Back"));
    expect_shown(0, {});
}

}  // namespace
