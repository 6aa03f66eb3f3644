// The ad SDK stand-ins, each a world service with exactly the operations the game calls:
//   auto& mediation = lf::world().service<lf::ads::Mediation>();     // mediation.h
//   mediation.config_loaded.subscribe(*this, &InterstAds::OnAdwellConfigLoaded);
//   mediation.show_interstitial("default");
//   auto& rewarded = lf::world().service<lf::ads::Rewarded>();       // rewarded.h
//   if (rewarded.is_ready()) rewarded.show(std::nullopt, {[](lf::ads::ShowResult r) { ... }});
//   lf::world().service<lf::ads::Interstitial>().ad_to_serve("interstitial", handler);
// Every request is recorded in order in lf::ads::StandIn (stand_in.h); callbacks run at the end
// of the frame, so a callback that outlives its component must hold a Ref, not a pointer.
#pragma once

#include "kits/ads/interstitial.h"
#include "kits/ads/mediation.h"
#include "kits/ads/rewarded.h"
#include "kits/ads/stand_in.h"
