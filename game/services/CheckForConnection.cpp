/*
 * Starts a ping, sits out a fixed wait and logs whether the ping has finished by then.
 */
#include "game/services/CheckForConnection.h"

#include "engine/core/world.h"
#include "engine/net/network.h"
#include "game/services/Online_Settings.h"

lf::Routine CheckForConnection() {
    const auto ping =
        lf::world().service<lf::Network>().pinger().ping(Online_Settings::Current().probe_address);
    const double startTime = lf::world().time();
    while (lf::world().time() < startTime + 8.0) co_await lf::wait(0.1);
    // Read once, after the wait: a reply after 2 s is still reported at 8 s.
    lf::debug_log(ping->done() ? "Connected!" : "Not Connected!");
}
