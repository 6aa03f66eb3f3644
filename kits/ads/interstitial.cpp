/*
 * Plays an interstitial SDK by recording each request and queueing the handler's callbacks through
 * StandIn, so none runs inside the call itself.
 */
#include "kits/ads/interstitial.h"

#include "kits/ads/stand_in.h"

namespace lf::ads {

Interstitial::Interstitial(World& world) : world_(world) {
    fill = setting_flag(world, "ads.interstitial.fill", true);
}

void Interstitial::initialise() {
    world_.service<StandIn>().record("interstitial_init");
    initialised_ = true;
}

void Interstitial::ad_to_serve(const std::string& placement,
                               std::shared_ptr<ServeHandler> handler) {
    StandIn& stand_in = world_.service<StandIn>();
    stand_in.record("interstitial_serve " + placement);
    if (!handler) return;
    // Judged when the request is made, not when it is delivered: initialise must come first.
    if (!initialised_ || !fill) {
        // The captured pointer keeps the handler alive until the callback, even if the caller kept
        // no copy.
        stand_in.deliver([handler] { handler->OnAdNotFound(); });
        return;
    }
    stand_in.deliver([&stand_in, handler, placement] {
        handler->OnAdFound();
        stand_in.open_card("Interstitial " + placement, [handler] { handler->OnAdClosed(); });
    });
}

}  // namespace lf::ads
