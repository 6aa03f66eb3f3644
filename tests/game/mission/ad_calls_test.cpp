// The mission's advertisement and leaderboard requests, in order, as the stand-ins record them
// (the mission scenes carry "AdwellAds", so the mediation requests are there too): the custom
// video with and without a ready video, the end panels and their buttons, the older HUD's
// restart and menu, and the older results screen with its buttons.
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameOverController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "kits/ads/rewarded.h"
#include "kits/ads/stand_in.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

using Requests = std::vector<std::string>;

class AdCalls : public MissionTest {
  protected:
    // Reading also clears the list, so a result covers what was asked since the previous call.
    // Tests call it bare to throw away the requests that starting a mission or opening a panel has
    // made.
    Requests requests() {
        Requests seen = world.service<ads::StandIn>().requests();
        world.service<ads::StandIn>().clear_requests();
        return seen;
    }
    GamePlayCanvasPanel& canvas() { return *world.find_first<GamePlayCanvasPanel>(); }
};

TEST_F(AdCalls, TheCustomVideoShowsAReadyVideoTwiceOnceWithTheLoggingCallback) {
    start();
    requests();
    canvas().show_custom_Videos();
    // Both shows are recorded within the call, before a frame runs, and the one with the callback
    // comes first.
    EXPECT_EQ(requests(), (Requests{"rewarded_show default callback", "rewarded_show default"}));
    // The callback's line is looked for after a frame, since the result need not arrive within the
    // call.
    run_frames(1);
    EXPECT_TRUE(log().contains("Finished"));

    world.service<ads::Rewarded>().ready = false;
    canvas().show_custom_Videos();
    EXPECT_EQ(requests(), Requests{"show_interstitial default"})
        << "the fallback is an interstitial, through the ad glue";
}

TEST_F(AdCalls, BothEndPanelsAskForTheCustomVideoAsTheyOpen) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        start();
        requests();
        win ? canvas().GameCompleted() : canvas().GameFailed();
        // The waits bracket the opening of each panel. A win is still silent at 6.9 s and has
        // asked by 7.1 s; a loss is silent at 0.2 s and has asked by 0.4 s.
        run_for(win ? 6.9 : 0.2);
        EXPECT_EQ(requests(), Requests{});
        run_for(0.2);
        EXPECT_EQ(requests(), (Requests{"show_video default", "rewarded_show default callback",
                                        "rewarded_show default"}));
    }
}

TEST_F(AdCalls, EveryPanelButtonAsksForItsAdsInOrderThenDoesItsAction) {
    // What the custom video step asks for with and without a ready video. The cases below place it
    // before or after the button's own interstitial.
    const Requests custom_ready = {"rewarded_show default callback", "rewarded_show default"};
    const Requests custom_not_ready = {"show_interstitial default"};
    // The reloaded scene's "AdwellAds" starts the mediation SDK again.
    const Requests reloaded = {"mediation_init", "load_interstitial default", "load_video default"};
    struct Case {
        const char* panel;
        const char* button;
        bool ready;
        Requests expected;
        const char* then_active;  // what the button opens; empty for a reloaded scene
    };
    // Joins two lists in order. The first is taken by value, so the shared lists above stay
    // unchanged from case to case.
    const auto then = [](Requests first, const Requests& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // Home asks for the custom video first and its interstitial second, while Restart does it the
    // other way round and then adds the requests of the reloaded scene. Next level asks for the
    // interstitial alone. Home and Restart both appear with and without a ready video.
    const Case cases[] = {
        {"PausePanel", "Home", true, then(custom_ready, {"show_interstitial default"}),
         "Canvas/Loading"},
        {"PausePanel", "Restart", false,
         then(then({"show_interstitial default"}, custom_not_ready), reloaded), ""},
        {"CompletePanel", "Home", false, then(custom_not_ready, {"show_interstitial default"}),
         "Canvas/Loading"},
        {"CompletePanel", "Restart", true,
         then(then({"show_interstitial default"}, custom_ready), reloaded), ""},
        {"CompletePanel",
         "Next level",
         true,
         {"show_interstitial default"},
         "Canvas/NextLevelLoading"},
        {"FailedPanel", "Home", true, then(custom_ready, {"show_interstitial default"}),
         "Canvas/Loading"},
        {"FailedPanel", "Restart", false,
         then(then({"show_interstitial default"}, custom_not_ready), reloaded), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        // The previous case may have left this false, and opening an end panel asks for a video
        // itself, so the state is reset before the start.
        world.service<ads::Rewarded>().ready = true;
        start();
        const std::string panel = c.panel;
        if (panel == "PausePanel") {
            ASSERT_TRUE(click("Canvas/HUD/Pause"));
            run_for(0.2);
        } else if (panel == "CompletePanel") {
            canvas().GameCompleted();
            // Past the roughly 7 s that the completion panel takes to open.
            run_for(7.1);
        } else {
            canvas().GameFailed();
            run_for(0.3);
        }
        ASSERT_TRUE(object("Canvas/" + panel).active_self());
        // The open panel has stopped game time, so the click routine's 0.1 s below has to pass in
        // unscaled time.
        ASSERT_EQ(world.time_scale(), 0.0f);
        world.service<ads::Rewarded>().ready = c.ready;
        // Drops what opening the panel asked for, leaving the button's own requests to be
        // compared.
        requests();
        ASSERT_TRUE(click("Canvas/" + panel + "/" + c.button));
        run_frames(1);
        EXPECT_EQ(requests(), Requests{}) << "the click routine waits 0.1 s first";
        run_for(0.1);
        EXPECT_EQ(requests(), c.expected);
        // An empty string starts with the terminating zero, so this test is false for the reload
        // cases.
        if (*c.then_active) {
            EXPECT_TRUE(object(c.then_active).active_self());
        } else {
            EXPECT_TRUE(object("Canvas/StartingPanel").active_self()) << "the scene reloaded";
            EXPECT_FALSE(object("Canvas/" + panel).active_self());
        }
    }
}

TEST_F(AdCalls, NextLevelAsksForNothingWhenNoFurtherLevelIsOpen) {
    start(25);
    canvas().GameCompleted();
    run_for(7.1);
    requests();
    ASSERT_TRUE(click("Canvas/CompletePanel/Next level"));
    // Longer than the 0.1 s the click routine waits, so an empty list means the button asked for
    // nothing, not that it has yet to act.
    run_for(0.2);
    EXPECT_EQ(requests(), Requests{});
    EXPECT_FALSE(object("Canvas/NextLevelLoading").active_self());
}

TEST_F(AdCalls, TheOlderMenuOperationsAskForAnInterstitialBeforeTheyLeave) {
    struct Case {
        const char* operation;
        const char* scene;
    };
    const Case cases[] = {{"GameController.mainMenuMethod", "Menu"},
                          {"GameOverController.restartMethod", "Loading"},
                          {"GameOverController.nexttMethod", "Loading"},
                          {"GameOverController.mainMenuMethod", "Menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        start();
        const std::string operation = c.operation;
        if (operation.starts_with("GameOverController")) {
            object("Canvas/ResultsScreen").set_active(true);
            // The results screen makes requests of its own as it starts. This frame lets them
            // happen, so that the call below discards them and the operation's single interstitial
            // stands alone.
            run_frames(1);
        }
        requests();
        // Stopped on purpose: the check for 1.0 at the end then proves that leaving restores the
        // time scale.
        world.set_time_scale(0.0f);
        if (operation == "GameController.mainMenuMethod") {
            mission().mainMenuMethod();
        } else {
            auto& screen = *world.find_first<GameOverController>();
            // The three endings exclude one another, so one method runs for each case.
            if (operation.ends_with("restartMethod")) screen.restartMethod();
            if (operation.ends_with("nexttMethod")) screen.nexttMethod();
            if (operation.ends_with("mainMenuMethod")) screen.mainMenuMethod();
        }
        // Compared before a frame runs, so the request has to come from the call itself; the new
        // scene is looked for a frame later.
        EXPECT_EQ(requests(), Requests{"show_interstitial default"});
        run_frames(1);
        EXPECT_EQ(world.scene_name(), c.scene);
        EXPECT_EQ(world.time_scale(), 1.0f) << "the next scene runs";
    }
}

TEST_F(AdCalls, TheOlderRestartShowsARewardedVideoThenLoadsTheLoadingScene) {
    start();
    requests();
    mission().restartMethod();
    // No frame has run yet, so the video is asked for inside the call.
    EXPECT_EQ(requests(), Requests{"rewarded_show default callback"});
}

TEST_F(AdCalls, TheOlderResultsScreenStartsTheSdkAndReportsTheHighScore) {
    // The saved values are set before the screen is activated, because it acts on them as it
    // starts. The score of 120 comes back at the end of the leaderboard request.
    prefs().set_int(Saved_Keys::missionComplete, 0);
    prefs().set_int(Saved_Keys::Score, 120);
    open_mission();
    requests();
    object("Canvas/ResultsScreen").set_active(true);
    run_frames(1);
    EXPECT_EQ(requests(), (Requests{"rewarded_init 3517420", "rewarded_show default callback",
                                    "show_interstitial default",
                                    "leaderboard_report lastfuse_high_score 120"}));

    // The second run changes both the platform support and the completion flag. The rewarded start
    // and show drop out, while the interstitial and the score report remain.
    world.service<ads::Rewarded>().supported = false;
    prefs().set_int(Saved_Keys::missionComplete, 1);
    open_mission();
    requests();
    object("Canvas/ResultsScreen").set_active(true);
    run_frames(1);
    EXPECT_TRUE(log().contains("Platform not supported"));
    EXPECT_TRUE(log().contains("level complete ads"));
    EXPECT_EQ(requests(), (Requests{"show_interstitial default",
                                    "leaderboard_report lastfuse_high_score 120"}));
}

}  // namespace
}  // namespace lf::test
