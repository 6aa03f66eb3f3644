#include <gtest/gtest.h>

#include "engine/platform/services.h"
#include "game/core/Game_Controller.h"
#include "game/menu/Exit_Screen.h"
#include "game/menu/Video_Screen.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

class Dialogs : public lf::test::MenuTest {
  protected:
    lf::RecordingAppControl& app() {
        return static_cast<lf::RecordingAppControl&>(*world.platform().app);
    }
    Video_Screen& offer() { return *object("Canvas/Video").get_component<Video_Screen>(); }
};

TEST_F(Dialogs, ExitNoClosesTheDialogAndTheMenuStays) {
    tap("Canvas/MainMenu/Exit");
    ASSERT_TRUE(shown("Canvas/Exit"));
    tap("Canvas/Exit/NO");
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_EQ(app().quit_calls, 0);
}

TEST_F(Dialogs, ExitYesQuits) {
    tap("Canvas/MainMenu/Exit");
    tap("Canvas/Exit/YES");
    EXPECT_EQ(app().quit_calls, 1);
}

TEST_F(Dialogs, TheExitDialogShowsEachTilesPictureAsItOpens) {
    tap("Canvas/MainMenu/Exit");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(object("Canvas/Exit/Tiles/Tile" + std::to_string(i))
                      .get_component<lf::Image>()
                      ->sprite.name,
                  "ui/promo" + std::to_string(i));
    }
}

TEST_F(Dialogs, ATileWhoseLinkCannotBeOpenedSaysSo) {
    tap("Canvas/MainMenu/Exit");
    object("Canvas/Exit").get_component<Exit_Screen>()->ref_Hot_Games[0].game_Link = "file:///etc";
    tap("Canvas/Exit/Tiles/Tile1");
    EXPECT_TRUE(urls().opened.empty());
    EXPECT_TRUE(log().contains("Exit_Screen: cannot open the link file:///etc"));
}

TEST_F(Dialogs, AResultForAVideoNobodyAskedForCreditsNothing) {
    tap("Canvas/MainMenu/FreeCoins");
    offer().AdCallbackhandler(2);
    EXPECT_EQ(pref("Gold"), 0);
    EXPECT_EQ(text_at("Canvas/Video/Heading"), "Failed");
}

TEST_F(Dialogs, TheOfferSaysWhenNoVideoIsAvailable) {
    tap("Canvas/MainMenu/FreeCoins");
    EXPECT_EQ(text_at("Canvas/Video/Heading"), "Failed");
    EXPECT_EQ(text_at("Canvas/Video/Description"),
              "Video Is Not Available Please Try Again Later Thanks!");
}

TEST_F(Dialogs, BackOnTheOfferOpensTheMenuAgain) {
    tap("Canvas/MainMenu/FreeCoins");
    tap("Canvas/Video/BACK");
    run_frames(1);
    EXPECT_EQ(world.scene_name(), "Main_MenuS");
    EXPECT_FALSE(shown("Canvas/Video"));
}

}  // namespace
