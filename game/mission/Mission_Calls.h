// The mission's calls out to managers that a scene may lack: the newer sound manager registered
// in Game_Controller, the older music manager on "SoundController", the ad glue on "AdwellAds".
// Each call is skipped when its receiver is absent, so the mission's own next step still happens.
#pragma once

#include <string_view>

namespace Mission_Calls {

// A sound of the newer sound manager by its operation name ("ref_bomb_Planted", "_BtnSound"...).
void Sound(std::string_view operation);
// An operation of the older music manager on the scene object "SoundController".
void Music(std::string_view operation);
// "ShowInterstitialAds" or "ShowVideoAds" on the scene object "AdwellAds".
void Ads(std::string_view operation);

}  // namespace Mission_Calls
