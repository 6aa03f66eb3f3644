// Online_Settings: the addresses and limits of the online features, read from the settings once
// per world. Tests point them elsewhere by setting the fields.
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

    std::string probe_address = "8.8.8.8";  // the connectivity check's ping, numeric IPv4
    std::string probe_page = "https://www.google.com/";  // the probe-then-image routine's page
    // The remote link file; shipped as the placeholder "link", which names no server.
    std::string link_file = "link";
    std::string promotion_picture;        // WebTextFileChecker.url
    std::string cross_promotion_picture;  // ExampleClass.url
    lf::WebLimits web;
    lf::PingOptions ping;
    lf::PictureLimits picture;
};
