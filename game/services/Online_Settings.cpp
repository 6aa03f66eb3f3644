/*
 * Gathers the online features' addresses and limits from the world's settings and passes the
 * limits on to the network. The constructor copies each key that is present into its field; a
 * missing key leaves the field's default. Components then read single addresses through Address,
 * and UseSystemNetwork builds the web client and pinger from the stored limits.
 */
#include "game/services/Online_Settings.h"

#include "engine/config/settings.h"
#include "engine/net/curl_web_client.h"
#include "engine/net/network.h"

namespace {

// A folder of test scenes may come without settings; its worlds keep the defaults.
template <class T, class Read>
void Take(const lf::Settings& settings, std::string_view key, T& field, Read read) {
    // The reader is a member function pointer, so one template serves text, integers and numbers;
    // the cast fits the result to the field's own type.
    if (settings.has(key)) field = static_cast<T>((settings.*read)(key));
}

}  // namespace

Online_Settings::Online_Settings(lf::World& world) {
    const auto& s = world.service<lf::Settings>();
    using lf::Settings;
    Take(s, "net.probe.host", probe_address, &Settings::text);
    Take(s, "net.probe.port", ping.tcp_port, &Settings::integer);
    Take(s, "net.probe.timeout_seconds", ping.timeout_seconds, &Settings::number);
    Take(s, "net.probe_page", probe_page, &Settings::text);
    Take(s, "net.link_file", link_file, &Settings::text);
    Take(s, "net.promo_picture", promotion_picture, &Settings::text);
    Take(s, "net.cross_promo_picture", cross_promotion_picture, &Settings::text);
    Take(s, "net.timeout_seconds", web.timeout_seconds, &Settings::number);
    Take(s, "net.picture_max_side", picture.max_side, &Settings::integer);
    // Only a positive limit is taken. A setting of -1 would become a huge number once cast to
    // size_t, so it leaves the default in place, as 0 does.
    if (s.has("net.max_body_bytes") && s.integer("net.max_body_bytes") > 0)
        web.max_body_bytes = static_cast<std::size_t>(s.integer("net.max_body_bytes"));
}

std::string Online_Settings::Address(std::string Online_Settings::*field) {
    // Outside a world (a tool making a component on its own) there are no settings.
    lf::World* world = lf::detail::current_world();
    // The member pointer lets a constructor name the field it wants without first checking for a
    // world.
    return world ? world->service<Online_Settings>().*field : std::string();
}

void Online_Settings::UseSystemNetwork(lf::World& world) {
    const auto& settings = world.service<Online_Settings>();
    auto& network = world.service<lf::Network>();
    network.set_web(std::make_unique<lf::CurlWebClient>(settings.web));
    network.set_pinger(std::make_unique<lf::SystemPinger>(settings.ping));
}
