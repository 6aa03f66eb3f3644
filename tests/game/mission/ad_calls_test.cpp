// The mission's advertisement and leaderboard requests, in order, as the stand-ins record them
// (the mission scenes carry "AdwellAds", so the mediation requests are there too): the custom
// video with and without a ready video, the end panels, the older HUD's restart and the older
// results screen.
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "kits/ads/rewarded.h"
#include "kits/ads/stand_in.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

using Requests = std::vector<std::string>;

class AdCalls : public MissionTest {
  protected:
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
    EXPECT_EQ(requests(), (Requests{"rewarded_show default callback", "rewarded_show default"}));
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
        run_for(win ? 6.9 : 0.2);
        EXPECT_EQ(requests(), Requests{});
        run_for(0.2);
        EXPECT_EQ(requests(), (Requests{"show_video default", "rewarded_show default callback",
                                        "rewarded_show default"}));
    }
}

TEST_F(AdCalls, TheOlderRestartShowsARewardedVideoThenLoadsTheLoadingScene) {
    start();
    requests();
    mission().restartMethod();
    EXPECT_EQ(requests(), Requests{"rewarded_show default callback"});
}

TEST_F(AdCalls, TheOlderResultsScreenStartsTheSdkAndReportsTheHighScore) {
    prefs().set_int(Saved_Keys::missionComplete, 0);
    prefs().set_int(Saved_Keys::Score, 120);
    open_mission();
    requests();
    object("Canvas/ResultsScreen").set_active(true);
    run_frames(1);
    EXPECT_EQ(requests(), (Requests{"rewarded_init 3517420", "rewarded_show default callback",
                                    "show_interstitial default",
                                    "leaderboard_report lastfuse_high_score 120"}));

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
