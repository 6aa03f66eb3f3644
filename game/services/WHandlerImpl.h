// WHandlerImpl: the interstitial SDK's handler; each callback writes one debug line.
#pragma once

#include "kits/ads/interstitial.h"

class WHandlerImpl : public lf::ads::ServeHandler {
  public:
    void OnAdNotFound() override;
    void OnAdFound() override;
    void OnAdClosed() override;
};
