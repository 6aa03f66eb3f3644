// ScenarioNetwork: the loopback web server of a scenario's `net` steps. Made at the first such
// step, it takes over the world's web requests (the real client) and pings (the TCP probe to
// its port) and points every online address of the settings at itself, keeping each address's
// path, so a later step can serve, fail or take down what the game asks for.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/net/loopback_server.h"

namespace lf {

class ScenarioNetwork final : public WorldService {
  public:
    explicit ScenarioNetwork(World& world) : world_(world) {}

    LoopbackServer& server();

    // Where `net serve PATH file FILE` finds FILE: the scenario file's folder.
    std::filesystem::path folder;

  private:
    World& world_;
    std::unique_ptr<LoopbackServer> server_;
};

// "http://host:port/a/b?c" -> "/a/b?c"; a bare "name" -> "/name".
std::string address_path(std::string_view address);

}  // namespace lf
