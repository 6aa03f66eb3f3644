// Where the online features' addresses and limits come from: the settings, with the
// development profile putting every address on loopback.
#include "game/services/Online_Settings.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/config/settings.h"
#include "engine/net/curl_web_client.h"
#include "engine/net/network.h"
#include "engine/net/web_address.h"

namespace {

// The cases build worlds with different options and read back the addresses, limits and network
// clients each one ends up with. This helper accepts only web addresses whose host is exactly the
// loopback one: the colon before the port is part of the prefix, so a longer host that merely
// begins with the same digits fails.
bool on_loopback(const std::string& address) {
    return address.starts_with("http://127.0.0.1:") || address.starts_with("https://127.0.0.1:");
}

TEST(OnlineSettings, TheDevelopmentProfilePutsEveryAddressOnLoopback) {
    auto world = lf::make_world({});
    const auto& s = world->service<Online_Settings>();
    // The probe address is a bare host without scheme or port, so it is compared directly and not
    // through the helper.
    EXPECT_EQ(s.probe_address, "127.0.0.1");
    for (const std::string* address :
         {&s.probe_page, &s.link_file, &s.promotion_picture, &s.cross_promotion_picture}) {
        EXPECT_TRUE(on_loopback(*address)) << *address;
    }
}

TEST(OnlineSettings, TheShippedLinkFileIsThePlaceholderAndTheLimitsFollowTheSettings) {
    auto world = lf::make_world({.development_profile = false,
                                 .settings = {"net.timeout_seconds=2.5", "net.max_body_bytes=1000",
                                              "net.picture_max_side=64", "net.probe.port=443"}});
    const auto& s = world->service<Online_Settings>();
    EXPECT_EQ(s.link_file, "link");
    EXPECT_FALSE(lf::is_web_address(s.link_file));
    // Compared with the setting itself, so the shipped host can change without touching this test.
    EXPECT_EQ(s.probe_address, world->service<lf::Settings>().text("net.probe.host"));
    EXPECT_EQ(s.web.timeout_seconds, 2.5);
    EXPECT_EQ(s.web.max_body_bytes, 1000u);
    EXPECT_EQ(s.picture.max_side, 64);
    EXPECT_EQ(s.ping.tcp_port, 443);
    // The ping keeps its own 8 s; the 2.5 s given above applies to web requests alone.
    EXPECT_EQ(s.ping.timeout_seconds, 8.0);
}

TEST(OnlineSettings, OnlyTheGameItselfUsesTheSystemNetwork) {
    auto quiet = lf::make_world({});
    // The cast gives null for any other client type, so these checks fix the concrete class behind
    // each interface.
    EXPECT_NE(dynamic_cast<lf::RecordingWebClient*>(&quiet->service<lf::Network>().web()), nullptr);
    EXPECT_NE(dynamic_cast<lf::RecordingPinger*>(&quiet->service<lf::Network>().pinger()), nullptr);
    auto game = lf::make_world({.system_network = true});
    EXPECT_NE(dynamic_cast<lf::CurlWebClient*>(&game->service<lf::Network>().web()), nullptr);
    EXPECT_NE(dynamic_cast<lf::SystemPinger*>(&game->service<lf::Network>().pinger()), nullptr);
}

}  // namespace
