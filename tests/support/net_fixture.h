// NetTest: a world whose web requests go through the real libcurl client to a loopback server
// that the test owns, with a short timeout and a small body cap; pings go to the recording
// pinger. Both are polled in the world's frames, so a test only steps frames.
#pragma once

#include <functional>
#include <memory>

#include "engine/net/curl_web_client.h"
#include "engine/net/loopback_server.h"
#include "engine/net/network.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

inline constexpr WebLimits test_web_limits{1.0, 4096};

class NetTest : public WorldTest {
  protected:
    NetTest() : server(world) {
        world.service<Network>().set_web(std::make_unique<CurlWebClient>(test_web_limits));
    }

    Network& network() { return world.service<Network>(); }
    RecordingPinger& pinger() { return static_cast<RecordingPinger&>(network().pinger()); }

    // Steps frames until `done` holds; false when it still does not after `max_frames`.
    bool run_until(const std::function<bool()>& done, int max_frames = 600) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            run_frames(1);
        }
        return done();
    }

    LoopbackServer server;
};

}  // namespace lf::test
