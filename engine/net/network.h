// Network: the world's web request and ping services, polled once a frame before update(), so
// a routine or an update() sees an answer in the frame it came. A new world has the recording
// ones (no traffic at all); the game installs the system ones, tests and scenarios install what
// they need.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/net/ping.h"
#include "engine/net/web_request.h"

namespace lf {

class Network final : public WorldService {
  public:
    explicit Network(World& world);

    WebClient& web() { return *web_; }
    Pinger& pinger() { return *pinger_; }
    void set_web(std::unique_ptr<WebClient> web) { web_ = std::move(web); }
    void set_pinger(std::unique_ptr<Pinger> pinger) { pinger_ = std::move(pinger); }

  private:
    std::unique_ptr<WebClient> web_ = std::make_unique<RecordingWebClient>();
    std::unique_ptr<Pinger> pinger_ = std::make_unique<RecordingPinger>();
};

}  // namespace lf
