// Online_Settings: the addresses and limits of the online features, read from the settings once
// per world (keys "net.*"). Tests point them elsewhere by setting the fields.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/net/ping.h"
#include "engine/net/web_request.h"
#include "engine/render/picture.h"

struct Online_Settings final : lf::WorldService {
    explicit Online_Settings(lf::World& world);

    static Online_Settings& Current() { return lf::world().service<Online_Settings>(); }
    // A field of the current world's settings; empty outside a world (a component made by a
    // tool that has none).
    static std::string Address(std::string Online_Settings::*field);
    // The world's web requests and pings go to the system's network, with these limits.
    static void UseSystemNetwork(lf::World& world);

    std::string probe_address;  // the connectivity check's ping, a numeric IPv4 address
    std::string probe_page;     // the probe-then-image routine's well-known page
    // The remote link file; shipped as the placeholder "link", which names no server.
    std::string link_file = "link";
    std::string promotion_picture;        // WebTextFileChecker.url
    std::string cross_promotion_picture;  // ExampleClass.url
    lf::WebLimits web;
    lf::PingOptions ping;
    lf::PictureLimits picture;
};
