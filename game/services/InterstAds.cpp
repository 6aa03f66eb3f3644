/*
 * Ties a scene component to the mediation service. Its handlers are subscribed only between
 * on_enable and on_disable, start initialises the service and loads both formats, and the show
 * methods then ask for what was loaded. Loads and shows share mTag, which is what makes them
 * match.
 */
#include "game/services/InterstAds.h"

#include "engine/core/world.h"

namespace {

lf::ads::Mediation& Mediation() {
    return lf::world().service<lf::ads::Mediation>();
}

}  // namespace

void InterstAds::on_enable() {
    auto& sdk = Mediation();
    sdk.config_loaded.subscribe(*this, &InterstAds::OnAdwellConfigLoaded);
    sdk.config_failed.subscribe(*this, &InterstAds::FailedToLoadConfig);
    sdk.ad_available.subscribe(*this, &InterstAds::AdAvailable);
}

void InterstAds::on_disable() {
    auto& sdk = Mediation();
    // Mirrors on_enable pair by pair: a handler subscribed there needs its line here, or it stays
    // subscribed after the component is disabled.
    sdk.config_loaded.unsubscribe(*this, &InterstAds::OnAdwellConfigLoaded);
    sdk.config_failed.unsubscribe(*this, &InterstAds::FailedToLoadConfig);
    sdk.ad_available.unsubscribe(*this, &InterstAds::AdAvailable);
}

void InterstAds::start() {
    auto& sdk = Mediation();
    // The game never sets a privacy value of its own: it hands back what the SDK holds.
    const auto consent = sdk.consent();
    const auto age_restricted = sdk.age_restricted();
    const std::string user_id = sdk.user_id();
    const auto gdpr_subject = sdk.gdpr_subject();
    const bool forward_user_id = sdk.forward_user_id();
    // The three privacy statuses have one type, so the compiler will not notice a swap: GDPR
    // subject, consent, then age restriction.
    sdk.initialise(gdpr_subject, consent, age_restricted, user_id, forward_user_id);
    // Must follow initialise, because Mediation only records a load made before it.
    LoadBothFormats();
}

void InterstAds::LoadBothFormats() {
    Mediation().load_interstitial(mTag);
    Mediation().load_video(mTag);
}

void InterstAds::ShowInterstitialAds() {
    Mediation().show_interstitial(mTag);
}

void InterstAds::ShowVideoAds() {
    Mediation().show_video(mTag);
}

void InterstAds::OnAdwellConfigLoaded() {
    LoadBothFormats();
}

void InterstAds::FailedToLoadConfig(lf::ads::ConfigError) {}

void InterstAds::AdAvailable(lf::ads::AdEvent) {}
