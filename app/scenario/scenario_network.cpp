/*
 * Redirects a world's online traffic to a loopback server the first time a step asks for it. The
 * server comes first because its URLs and port feed the rewritten settings and the pinger.
 */
#include "app/scenario/scenario_network.h"

#include "engine/net/curl_web_client.h"
#include "engine/net/network.h"
#include "game/services/Online_Settings.h"

namespace lf {

std::string address_path(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        while (address.starts_with('/')) address.remove_prefix(1);
        return "/" + std::string(address);
    }
    const auto path = address.find('/', scheme + 3);
    return path == std::string_view::npos ? "/" : std::string(address.substr(path));
}

LoopbackServer& ScenarioNetwork::server() {
    // Later calls stop here, so the settings are rewritten and the clients replaced only once per
    // world.
    if (server_) return *server_;
    server_ = std::make_unique<LoopbackServer>(world_);
    auto& settings = world_.service<Online_Settings>();
    for (std::string* address : {&settings.probe_page, &settings.link_file,
                                 &settings.promotion_picture, &settings.cross_promotion_picture})
        *address = server_->url(address_path(*address));
    settings.probe_address = "127.0.0.1";
    auto& network = world_.service<Network>();
    network.set_web(std::make_unique<CurlWebClient>(settings.web));
    PingOptions ping = settings.ping;
    ping.tcp_port = server_->port();
    ping.allow_icmp = false;  // an echo from loopback would answer while the server is down
    network.set_pinger(std::make_unique<SystemPinger>(ping));
    return *server_;
}

}  // namespace lf
