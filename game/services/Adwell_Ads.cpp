/*
 * Forwards ad requests to the InterstAds component on a named scene object, and builds the logging
 * callback for rewarded shows.
 */
#include "game/services/Adwell_Ads.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/services/InterstAds.h"

namespace {

InterstAds* Adwell_Ads() {
    lf::GameObject* holder = lf::world().find("AdwellAds");
    // An absent object and an object without the component both give null, so callers need one
    // test.
    return holder ? holder->get_component<InterstAds>() : nullptr;
}

}  // namespace

void Show_Interstitial_Ads() {
    if (InterstAds* ads = Adwell_Ads()) ads->ShowInterstitialAds();
}

void Show_Video_Ads() {
    if (InterstAds* ads = Adwell_Ads()) ads->ShowVideoAds();
}

lf::ads::ShowOptions Logging_Rewarded_Options() {
    return {[](lf::ads::ShowResult result) { lf::debug_log(lf::ads::result_name(result)); }};
}
