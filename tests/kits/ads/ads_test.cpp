// The ad SDK stand-ins: every request recorded in order, callbacks at the end of the frame, and
// the behaviour the settings give them.
#include "kits/ads/ads.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using ads::Interstitial;
using ads::Mediation;
using ads::PrivacyStatus;
using ads::Rewarded;
using ads::ShowResult;
using ads::StandIn;

using Requests = std::vector<std::string>;

class AdsTest : public WorldTest {
  protected:
    const Requests& requests() { return world.service<StandIn>().requests(); }
};

TEST_F(AdsTest, MediationRecordsRequestsAndShowsOnlyWhatWasLoaded) {
    auto& mediation = world.service<Mediation>();
    // A show is recorded even when nothing can appear, which is why this one heads the expected
    // list.
    mediation.show_interstitial("default");  // before initialisation: nothing shows
    mediation.initialise(mediation.gdpr_subject(), mediation.consent(), mediation.age_restricted(),
                         mediation.user_id(), mediation.forward_user_id());
    mediation.show_video("default");  // nothing loaded yet
    mediation.load_interstitial("default");
    mediation.show_interstitial("default");
    EXPECT_EQ(requests(),
              (Requests{"show_interstitial default", "mediation_init", "show_video default",
                        "load_interstitial default", "show_interstitial default"}));
    // Three shows were requested, but only the last followed both the initialisation and a load of
    // its placement, so there is one card.
    ASSERT_EQ(world.service<StandIn>().cards().size(), 1u);
    EXPECT_EQ(world.service<StandIn>().cards()[0].label, "Interstitial default");
}

TEST_F(AdsTest, PrivacyStateComesFromTheSettingsAsThreeValuedStatuses) {
    auto& mediation = world.service<Mediation>();
    EXPECT_EQ(mediation.gdpr_subject(), PrivacyStatus::Unknown);
    // The numbers are pinned because reordering the enumerators would change them without any
    // compile error.
    EXPECT_EQ(static_cast<int>(PrivacyStatus::False), 0);
    EXPECT_EQ(static_cast<int>(PrivacyStatus::True), 1);
    EXPECT_EQ(static_cast<int>(PrivacyStatus::Unknown), 2);
    // Settings are handed over when a world is made, so other values need a second world.
    auto other =
        make_world({.settings = {"ads.mediation.consent=true", "ads.mediation.gdpr_subject=no"}});
    auto& second = other->service<Mediation>();
    EXPECT_EQ(second.consent(), PrivacyStatus::True);
    // "no" is not one of the three accepted words, so the status falls back to Unknown and the log
    // names the setting, the accepted words and the text it got.
    EXPECT_EQ(second.gdpr_subject(), PrivacyStatus::Unknown);
    EXPECT_EQ(other->log().lines().back().text,
              "setting \"ads.mediation.gdpr_subject\": expected \"false\", \"true\" or "
              "\"unknown\", got \"no\"");
}

TEST_F(AdsTest, RewardedResultsArriveAtTheEndOfTheFrame) {
    auto& rewarded = world.service<Rewarded>();
    std::vector<ShowResult> results;
    rewarded.initialise(world.service<Settings>().text("ads.rewarded.game_id"));
    // A placement of nullopt and a missing argument are both recorded as "default"; the request
    // also notes whether a callback came with it.
    rewarded.show(std::nullopt, {[&](ShowResult r) { results.push_back(r); }});
    rewarded.show();
    rewarded.show("getFreeCoins", {[&](ShowResult r) { results.push_back(r); }});
    // Nothing may arrive inside show() itself; the results wait for the frame run next.
    EXPECT_TRUE(results.empty());
    run_frames(1);
    // Three shows give two results, because the middle one passed no callback.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Finished}));
    EXPECT_EQ(requests(),
              (Requests{"rewarded_init 3517420", "rewarded_show default callback",
                        "rewarded_show default", "rewarded_show getFreeCoins callback"}));
}

TEST_F(AdsTest, ARewardedShowEndsAsConfiguredOrFailedWhenItCannotPlay) {
    struct Case {
        bool supported;
        bool ready;
        ShowResult configured;
        ShowResult expected;
    };
    // The configured result counts only when the SDK is both supported and ready. With ready
    // false, a configured Finished still arrives as Failed.
    for (const Case c : {Case{true, true, ShowResult::Skipped, ShowResult::Skipped},
                         Case{true, false, ShowResult::Finished, ShowResult::Failed},
                         Case{false, true, ShowResult::Finished, ShowResult::Failed}}) {
        // The service is the same object in each pass, so all three fields are set again and
        // nothing carries over from the case before.
        auto& rewarded = world.service<Rewarded>();
        rewarded.supported = c.supported;
        rewarded.ready = c.ready;
        rewarded.result = c.configured;
        // Starting empty tells a callback that never ran from one that reported Failed.
        std::optional<ShowResult> got;
        rewarded.show(std::nullopt, {[&](ShowResult r) { got = r; }});
        run_frames(1);
        // On failure the two flags print as digits, so "10" means supported but not ready.
        EXPECT_EQ(got, c.expected) << c.supported << c.ready;
    }
    EXPECT_EQ(ads::result_name(ShowResult::Failed), std::string("Failed"));
    EXPECT_EQ(ads::result_named("Skipped"), ShowResult::Skipped);
    // Names match by exact case; an unknown name gives an empty optional, not a default result.
    EXPECT_EQ(ads::result_named("skipped"), std::nullopt);
}

// Writes the handler's calls as words into a list the test owns. The pointer is not owned, so the
// list must outlive the handler, and two handlers given the same list show their calls in one
// order.
struct Heard : ads::ServeHandler {
    std::vector<std::string>* lines;
    explicit Heard(std::vector<std::string>* out) : lines(out) {}
    void OnAdNotFound() override { lines->push_back("not found"); }
    void OnAdFound() override { lines->push_back("found"); }
    void OnAdClosed() override { lines->push_back("closed"); }
};

TEST_F(AdsTest, TheInterstitialSdkServesAPlacementToItsHandler) {
    auto& sdk = world.service<Interstitial>();
    std::vector<std::string> heard;
    sdk.ad_to_serve("interstitial", std::make_shared<Heard>(&heard));  // not initialised
    sdk.initialise();
    sdk.ad_to_serve("interstitial", std::make_shared<Heard>(&heard));
    // Both answers arrive in this frame in the order asked: the request made before initialise()
    // gets "not found", the one after it "found".
    run_frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"not found", "found"}));
    // Together with the frame already run, this passes the 2 s mark, so OnAdClosed has been called
    // and the card is gone.
    run_for(2.1);  // the placeholder card closes itself after 2 s
    EXPECT_EQ(heard, (std::vector<std::string>{"not found", "found", "closed"}));
    EXPECT_TRUE(world.service<StandIn>().cards().empty());
    EXPECT_EQ(requests(), (Requests{"interstitial_serve interstitial", "interstitial_init",
                                    "interstitial_serve interstitial"}));
}

TEST_F(AdsTest, AThrowingCallbackIsReportedAndTheOthersStillRun) {
    auto& stand_in = world.service<StandIn>();
    int ran = 0;
    // The throwing callback is queued first, so the second one running proves that the queue went
    // on after the exception.
    stand_in.deliver([] { throw std::runtime_error("boom"); });
    stand_in.deliver([&] { ++ran; });
    run_frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log().lines().back().text, "ad SDK callback: boom");
}

}  // namespace
}  // namespace lf::test
