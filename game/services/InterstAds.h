// InterstAds: the game's glue to the ad-mediation SDK, on the scene object "AdwellAds". While
// active it holds the SDK's three callbacks; before its first frame it initialises the SDK with
// the privacy state the SDK itself holds and preloads both formats for its tag, and again each
// time the SDK reports its configuration loaded. Callers reach it through Adwell_Ads.h.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "kits/ads/mediation.h"

class InterstAds : public lf::Behaviour {
  public:
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void ShowInterstitialAds();
    void ShowVideoAds();

    void OnAdwellConfigLoaded();
    void FailedToLoadConfig(lf::ads::ConfigError error);
    void AdAvailable(lf::ads::AdEvent event);

    template <class V>
    static void fields(V& v) {
        v("mTag", &InterstAds::mTag);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ShowInterstitialAds", &InterstAds::ShowInterstitialAds);
        v.op("ShowVideoAds", &InterstAds::ShowVideoAds);
        v.op("OnAdwellConfigLoaded", &InterstAds::OnAdwellConfigLoaded);
    }

  private:
    void LoadBothFormats();

    std::string mTag = "default";
};
