/*
 * Polls whichever web client and pinger are installed at that moment, so either may be replaced
 * between frames.
 */
#include "engine/net/network.h"

namespace lf {

Network::Network(World& world) {
    world.add_before_update([this, &world] {
        web_->poll(world.unscaled_time());
        pinger_->poll(world.unscaled_time());
    });
}

}  // namespace lf
