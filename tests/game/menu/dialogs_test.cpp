/*
 * Drives the exit dialog and the free coins offer through taps in the opened menu. What a tap
 * causes is read back from recorders for quit calls, opened pages and ad requests, and from the
 * save, the labels and the log. The rewarded service's result and ready fields decide how a video
 * ends, so a test sets them before the tap that asks for the video.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/services.h"
#include "game/core/Game_Controller.h"
#include "game/menu/Exit_Screen.h"
#include "game/menu/Video_Screen.h"
#include "kits/ads/rewarded.h"
#include "kits/ads/stand_in.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

class Dialogs : public lf::test::MenuTest {
  protected:
    lf::RecordingAppControl& app() {
        // The cast is unchecked, so it relies on the test world's platform holding a
        // RecordingAppControl.
        return static_cast<lf::RecordingAppControl&>(*world.platform().app);
    }
    Video_Screen& offer() { return *object("Canvas/Video").get_component<Video_Screen>(); }
};

TEST_F(Dialogs, ExitNoClosesTheDialogAndTheMenuStays) {
    tap("Canvas/TopBar/Exit");
    ASSERT_TRUE(shown("Canvas/Exit"));
    tap("Canvas/Exit/NO");
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_EQ(app().quit_calls, 0);
}

TEST_F(Dialogs, ExitYesQuits) {
    tap("Canvas/TopBar/Exit");
    tap("Canvas/Exit/YES");
    EXPECT_EQ(app().quit_calls, 1);
}

TEST_F(Dialogs, TheExitDialogShowsEachTilesPictureAsItOpens) {
    tap("Canvas/TopBar/Exit");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(object("Canvas/Exit/Tiles/Tile" + std::to_string(i))
                      .get_component<lf::Image>()
                      ->sprite.name,
                  "ui/promo" + std::to_string(i));
    }
}

TEST_F(Dialogs, ATileWhoseLinkCannotBeOpenedSaysSo) {
    tap("Canvas/TopBar/Exit");
    // Element 0 belongs to Tile1. The link is read at the tap, so replacing it after the dialog
    // has opened still takes effect.
    object("Canvas/Exit").get_component<Exit_Screen>()->ref_Hot_Games[0].game_Link = "file:///etc";
    tap("Canvas/Exit/Tiles/Tile1");
    EXPECT_TRUE(urls().opened.empty());
    EXPECT_TRUE(log().contains("Exit_Screen: cannot open the link file:///etc"));
}

TEST_F(Dialogs, TheTilesOpenTheirPagesFromTheSettings) {
    tap("Canvas/TopBar/Exit");
    tap("Canvas/Exit/Tiles/Tile2");
    EXPECT_EQ(urls().opened,
              std::vector<std::string>{
                  "http://127.0.0.1:8765/store/apps/details?id=com.lastfuse.rotorvale"});
}

TEST_F(Dialogs, AFinishedVideoCreditsOneHundredCoinsOnceAndTheTopBarShowsThem) {
    tap("Canvas/MainMenu/FreeCoins");
    const auto& requests = world.service<lf::ads::StandIn>().requests();
    // The whole record is matched, so the request must carry both the getFreeCoins name and a
    // callback through which the result can come back.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "rewarded_show getFreeCoins callback"),
              requests.end());
    EXPECT_EQ(pref("Gold"), 100);
    EXPECT_EQ(text_at("Canvas/TopBar/Gold"), "100");
    EXPECT_EQ(text_at("Canvas/Video/Heading"), "Congrats");
    EXPECT_EQ(text_at("Canvas/Video/Description"), "100 Coins Rewarded Succesfully!");
    EXPECT_TRUE(log().contains("Ad Finished. Rewarding player..."));
    // The same video reported finished again pays nothing more.
    offer().AdCallbackhandler(2);
    EXPECT_EQ(pref("Gold"), 100);
}

TEST_F(Dialogs, ASkippedOrFailedVideoCreditsNothingAndLeavesTheTexts) {
    struct Case {
        lf::ads::ShowResult result;
        const char* line;
    };
    const Case cases[] = {
        {lf::ads::ShowResult::Skipped, "Ad skipped. Son, I am dissapointed in you"},
        {lf::ads::ShowResult::Failed, "I swear this has never happened to me before"}};
    for (const Case& c : cases) {
        // The tap below both asks for the video and delivers its result, so the result has to be
        // chosen first.
        world.service<lf::ads::Rewarded>().result = c.result;
        tap("Canvas/MainMenu/FreeCoins");
        EXPECT_EQ(pref("Gold"), 0) << c.line;
        EXPECT_EQ(text_at("Canvas/Video/Heading"), "Free Coins") << c.line;
        // Each result logs its own line, so what the first round left in the log cannot satisfy
        // the second.
        EXPECT_TRUE(log().contains(c.line));
        // Closes the offer directly, so that the next round's tap opens it again from the menu.
        object("Canvas/Video").set_active(false);
    }
}

TEST_F(Dialogs, AResultForAVideoNobodyAskedForCreditsNothing) {
    world.service<lf::ads::Rewarded>().ready = false;
    tap("Canvas/MainMenu/FreeCoins");
    // The handler gets the same value that pays 100 coins after a real request. With no video
    // ready none was shown, so the call has nothing to pay for and the heading stays on the
    // failure.
    offer().AdCallbackhandler(2);
    EXPECT_EQ(pref("Gold"), 0);
    EXPECT_EQ(text_at("Canvas/Video/Heading"), "Failed");
}

TEST_F(Dialogs, TheOfferSaysWhenNoVideoIsAvailable) {
    world.service<lf::ads::Rewarded>().ready = false;
    tap("Canvas/MainMenu/FreeCoins");
    EXPECT_EQ(text_at("Canvas/Video/Heading"), "Failed");
    EXPECT_EQ(text_at("Canvas/Video/Description"),
              "Video Is Not Available Please Try Again Later Thanks!");
}

TEST_F(Dialogs, BackOnTheOfferOpensTheMenuAgain) {
    tap("Canvas/MainMenu/FreeCoins");
    tap("Canvas/Video/BACK");
    run_frames(1);
    // The scene name was the same before the tap, so it is the closed offer below that shows the
    // menu has started over.
    EXPECT_EQ(world.scene_name(), "Main_MenuS");
    EXPECT_FALSE(shown("Canvas/Video"));
}

}  // namespace
