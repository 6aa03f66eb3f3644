// The one way callers request mediation ads and rewarded shows that only log their result.
// The "AdwellAds" object is looked up at every request, as the scenes may or may not carry it;
// without it the request is skipped, so the caller's own next step (a scene load, a panel, a
// pause) always happens. Nothing here waits or reports back.
#pragma once

#include "kits/ads/rewarded.h"

// ShowInterstitialAds on the "AdwellAds" object, when there is one.
void Show_Interstitial_Ads();
// ShowVideoAds on the "AdwellAds" object, when there is one.
void Show_Video_Ads();

// Options whose result callback writes the result's name ("Failed", "Skipped", "Finished") as
// a debug line and does nothing else.
lf::ads::ShowOptions Logging_Rewarded_Options();
