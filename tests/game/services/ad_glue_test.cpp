// The advertising glue: requests that go nowhere when the scene has no "AdwellAds", the
// rewarded result lines, and the module-event lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/Ad.h"
#include "game/services/Adwell_Ads.h"
#include "game/services/InterstAds.h"
#include "kits/ads/ads.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using Requests = std::vector<std::string>;

class AdGlueTest : public WorldTest {
  protected:
    const Requests& requests() { return world.service<ads::StandIn>().requests(); }
};

TEST_F(AdGlueTest, WithoutALiveAdwellAdsObjectARequestIsSkippedAndTheCallerGoesOn) {
    Show_Interstitial_Ads();
    Show_Video_Ads();
    EXPECT_TRUE(requests().empty());

    GameObject& holder = world.create_object("AdwellAds");
    holder.add_component<InterstAds>();
    holder.set_active(false);  // lookup by name sees active objects only
    Show_Interstitial_Ads();
    EXPECT_TRUE(requests().empty());

    holder.set_active(true);
    Show_Interstitial_Ads();
    Show_Video_Ads();
    // The whole list is compared, so the requests made with no holder, or an inactive one, were
    // dropped and not queued for later.
    EXPECT_EQ(requests(), (Requests{"show_interstitial default", "show_video default"}));

    world.destroy(holder);
    run_frames(1);
    // The list already holds the earlier requests, so it is the unchanged count that shows the
    // skip.
    const std::size_t before = requests().size();
    Show_Interstitial_Ads();
    EXPECT_EQ(requests().size(), before);
}

TEST_F(AdGlueTest, TheLoggingCallbackWritesTheResultsName) {
    auto& rewarded = world.service<ads::Rewarded>();
    for (const auto& [result, line] : {std::pair{ads::ShowResult::Failed, "Failed"},
                                       std::pair{ads::ShowResult::Skipped, "Skipped"},
                                       std::pair{ads::ShowResult::Finished, "Finished"}}) {
        rewarded.result = result;
        rewarded.show(std::nullopt, Logging_Rewarded_Options());
        // The result is set before show(), and the callback's line is read a frame later, as the
        // last one in the log.
        run_frames(1);
        EXPECT_EQ(log().lines().back().text, line);
    }
    // The word "callback" at the end records that options with a callback came along with the
    // request.
    EXPECT_EQ(requests().back(), "rewarded_show default callback");
}

TEST_F(AdGlueTest, ModuleEventsWriteOneLineEachAndTheScreenRotates) {
    auto& ad = world.create_object("Ad").add_component<Ad>();
    // The component's first frame is what switches the screen to auto-rotation.
    run_frames(1);
    EXPECT_EQ(world.platform().app->orientation(), ScreenOrientation::auto_rotation);
    ad.onModuleLoadedEvent("video");
    ad.onModuleCachedEvent("video");
    ad.onModuleClosedEvent("video");
    ad.onModuleFailedEvent("video", "no fill", true);
    ad.onModuleFailedEvent("rewarded", "timeout", false);
    std::vector<std::string> lines;
    for (const auto& l : log().lines()) lines.push_back(l.text);
    // The last argument of a failure is written as True or False with a capital, and the full
    // comparison allows no extra line from start-up.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"onModuleLoaded:video", "onModuleCached:video",
                                        "onModuleClosed:video", "onModuleFailed:video:no fill:True",
                                        "onModuleFailed:rewarded:timeout:False"}));
}

TEST_F(AdGlueTest, StartUpHandsTheSdkItsOwnPrivacyStateUnchanged) {
    // The settings are given as the world is made, so the fixture's existing world cannot serve
    // here.
    auto other = make_world(
        {.settings = {"ads.mediation.gdpr_subject=true", "ads.mediation.consent=false",
                      "ads.mediation.user_id=player-7", "ads.mediation.forward_user_id=true"}});
    other->create_object("AdwellAds").add_component<InterstAds>();
    // One step is enough for the component to start and initialise the SDK.
    other->step(1.0 / 60);
    const auto& sdk = other->service<ads::Mediation>();
    EXPECT_TRUE(sdk.initialised());
    EXPECT_EQ(sdk.gdpr_subject(), ads::PrivacyStatus::True);
    EXPECT_EQ(sdk.consent(), ads::PrivacyStatus::False);
    // No age setting was given, so the state has to stay Unknown and not turn into False.
    EXPECT_EQ(sdk.age_restricted(), ads::PrivacyStatus::Unknown);
    EXPECT_EQ(sdk.user_id(), "player-7");
    EXPECT_TRUE(sdk.forward_user_id());
}

}  // namespace
}  // namespace lf::test
