#include "game/services/CallingVantri.h"

#include <memory>

#include "engine/core/world.h"
#include "game/services/WHandlerImpl.h"
#include "kits/ads/interstitial.h"

void CallingVantri::awake() {
    lf::world().service<lf::ads::Interstitial>().initialise();
}

void CallingVantri::start() {
    // The SDK holds the handler for as long as it reports to it.
    lf::world().service<lf::ads::Interstitial>().ad_to_serve("interstitial",
                                                             std::make_shared<WHandlerImpl>());
}
