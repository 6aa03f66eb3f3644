/*
 * Logs each outcome the interstitial SDK reports and keeps no state.
 */
#include "game/services/WHandlerImpl.h"

#include "engine/core/world.h"

void WHandlerImpl::OnAdNotFound() {
    lf::debug_log("onAdNotFound");
}

void WHandlerImpl::OnAdFound() {
    lf::debug_log("onAdFound");
}

void WHandlerImpl::OnAdClosed() {
    lf::debug_log("onAdClosed");
}
