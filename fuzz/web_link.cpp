// Fuzz target: a link file's body on its way to the browser, and the same text as an address
// to fetch. Whatever it holds, only a clean http or https address (the body without the
// whitespace around it) is opened or fetched; every refusal is logged on one printable line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/net/web_address.h"
#include "engine/net/web_request.h"

namespace {

bool clean(std::string_view address) {
    const std::size_t scheme = address.starts_with("http://")    ? 7
                               : address.starts_with("https://") ? 8
                                                                 : 0;
    if (scheme == 0 || address.size() == scheme) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<lf::World> world = std::make_unique<lf::World>();
    auto& opener = static_cast<lf::RecordingUrlOpener&>(*world->platform().urls);
    opener.opened.clear();
    world->log().clear();

    const std::string body(reinterpret_cast<const char*>(data), size);
    if (lf::open_web_address(*world, body)) {
        if (opener.opened.size() != 1 || opener.opened[0] != lf::trim_whitespace(body) ||
            !clean(opener.opened[0]))
            __builtin_trap();
    } else {
        if (!opener.opened.empty() || world->log().lines().size() != 1) __builtin_trap();
        for (char c : world->log().lines()[0].text) {
            if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
        }
    }

    lf::RecordingWebClient web;
    const auto request = web.get(body);
    if (clean(body) != !request->done()) __builtin_trap();
    return 0;
}
