/*
 * Checks the main menu and the top bar that stays above the menu's screens. Taps go through the
 * fixture, and their effect is read from the current screen's number, the visible objects, the
 * labels and the recorded sounds and pages. Dialogs open over a screen without changing its
 * number, which is why several tests check both.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "game/core/Game_Controller.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/MainMenuUI.h"
#include "game/menu/TopBarUI.h"
#include "game/menu/UIScreens.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

class MainMenu : public lf::test::MenuTest {
  protected:
    int clicks() {
        int n = 0;
        for (const auto& r : world.service<lf::AudioService>().headless()->records())
            n += r.kind == lf::AudioRecord::Kind::one_shot && r.clip == "ButtonClick";
        return n;
    }
    // 0 is the main menu, 1 the mission selection and 3 the store.
    int current_screen() { return Game_Controller::Instance().ref_UIScreens->current_Screen; }
};

TEST_F(MainMenu, TheTopBarOffersExitOnTheMainMenuAndBackEverywhereElse) {
    EXPECT_TRUE(shown("Canvas/TopBar/Exit"));
    EXPECT_FALSE(shown("Canvas/TopBar/Back"));
    tap("Canvas/MainMenu/Play");
    EXPECT_EQ(current_screen(), 1);
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    EXPECT_FALSE(shown("Canvas/TopBar/Exit"));
    EXPECT_TRUE(shown("Canvas/TopBar/Back"));
    tap("Canvas/MissionSelection/Mission1");
    tap("Canvas/TopBar/Store");
    EXPECT_TRUE(shown("Canvas/TopBar/Back"));
    // Play, Mission1 and Store led three screens deep, so three Backs are needed to return to
    // screen 0.
    for (int i = 0; i < 3; ++i) tap("Canvas/TopBar/Back");
    EXPECT_EQ(current_screen(), 0);
    EXPECT_TRUE(shown("Canvas/TopBar/Exit"));
    EXPECT_FALSE(shown("Canvas/TopBar/Back"));
    EXPECT_TRUE(log().contains("OnEnalbe called "));
}

TEST_F(MainMenu, TheTopBarsExitSoundsOnceAndOpensTheDialogAfterBothWaits) {
    const int before = clicks();
    // Uses click and not tap, because tap would run 0.2 s by itself and skip past the moment
    // between the waits. At 0.15 s one wait of 0.1 s is over and the second still runs; at 0.25 s
    // both are over.
    ASSERT_TRUE(click("Canvas/TopBar/Exit"));
    run_for(0.15);
    EXPECT_FALSE(shown("Canvas/Exit"));
    run_for(0.1);
    EXPECT_TRUE(shown("Canvas/Exit"));
    EXPECT_EQ(clicks() - before, 1);
}

TEST_F(MainMenu, EachButtonOpensItsDialog) {
    struct Case {
        const char* button;
        const char* dialog;
    };
    // The exit dialog opens from the top bar's Exit, the menu's only one.
    const Case cases[] = {{"Canvas/MainMenu/FreeCoins", "Canvas/Video"},
                          {"Canvas/TopBar/Exit", "Canvas/Exit"},
                          {"Canvas/MainMenu/Daily_Reward", "Canvas/DailyReward"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(shown(c.dialog)) << c.button;
        tap(c.button);
        EXPECT_TRUE(shown(c.dialog)) << c.button;
        object(c.dialog).set_active(false);
    }
    EXPECT_EQ(current_screen(), 0);
}

TEST_F(MainMenu, TheWalletLabelsShowTheSaveAndFollowEveryChange) {
    prefs().set_int("Gold", 1234);
    prefs().set_int("Gems", 56);
    // The menu was already open on an empty save, so it is opened again for the labels to start
    // from the new values.
    open("Main_MenuS");
    run_frames(1);
    EXPECT_EQ(text_at("Canvas/TopBar/Gold"), "1234");
    EXPECT_EQ(text_at("Canvas/TopBar/Gems"), "56");
    // Set_Total_Gems adds its argument to the total: 56 + 4 gives 60. The label is read without
    // running a frame, so it changes within the call.
    Game_Controller::Instance().ref_Store_Inventory->Set_Total_Gems(4);
    EXPECT_EQ(text_at("Canvas/TopBar/Gems"), "60");
    // A hidden bar does not listen.
    object("Canvas/TopBar").set_active(false);
    Game_Controller::Instance().ref_Store_Inventory->Set_Total_Gold(6);
    object("Canvas/TopBar").set_active(true);
    // Showing the bar does not refresh the label by itself, so the 6 added while it was hidden is
    // missing here.
    EXPECT_EQ(text_at("Canvas/TopBar/Gold"), "1234");
}

TEST_F(MainMenu, TheStoreLinksOpenThePagesFromTheSettings) {
    const std::string developer = "http://127.0.0.1:8765/store/apps/dev?id=Last+Fuse+Games";
    const std::string details = "http://127.0.0.1:8765/store/apps/details?id=com.lastfuse.game";
    tap("Canvas/MainMenu/MoreApps");
    tap("Canvas/MainMenu/RateUs");
    tap("Canvas/MainMenu/Game_Featured");
    tap("Canvas/MainMenu/Daily_Reward");
    tap("Canvas/DailyReward/SpecialOffer");
    tap("Canvas/DailyReward/Special/Santa");
    // Six taps give four pages, in tap order: Daily_Reward and SpecialOffer add none and just lead
    // to the Santa button.
    EXPECT_EQ(urls().opened, (std::vector<std::string>{developer, developer, details, details}));
}

// Nothing here means that the screen number stays 0 and the exit dialog stays closed. The same two
// buttons do open the Achievements and Leaderboard panels, which these checks do not look at.
TEST_F(MainMenu, TheTopBarsOtherButtonsDoNothing) {
    for (const char* name : {"Achivements", "LeaderBoard"}) {
        tap(std::string("Canvas/TopBar/") + name);
        EXPECT_EQ(current_screen(), 0) << name;
        EXPECT_FALSE(shown("Canvas/Exit")) << name;
    }
}

}  // namespace
