// Interstitial: the interstitial SDK stand-in. Initialise, then ask it to serve a placement to
// a handler, which hears OnAdNotFound, or OnAdFound and later OnAdClosed (the SDK's own callback
// names). Requests are recorded as "interstitial_init" and "interstitial_serve PLACEMENT".
//
// Stand-in behaviour: with "ads.interstitial.fill" on and the SDK initialised, the handler hears
// OnAdFound at the end of the frame and OnAdClosed when the placeholder card closes; otherwise
// OnAdNotFound. The SDK holds the handler until its last callback.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"

namespace lf::ads {

class ServeHandler {
  public:
    virtual ~ServeHandler() = default;
    virtual void OnAdNotFound() = 0;
    virtual void OnAdFound() = 0;
    virtual void OnAdClosed() = 0;
};

class Interstitial final : public WorldService {
  public:
    explicit Interstitial(World& world);

    void initialise();
    bool initialised() const { return initialised_; }
    void ad_to_serve(const std::string& placement, std::shared_ptr<ServeHandler> handler);

    bool fill = true;

  private:
    World& world_;
    bool initialised_ = false;
};

}  // namespace lf::ads
