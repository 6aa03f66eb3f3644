/*
 * Decides which texts count as web addresses, hands accepted ones to the platform, and makes
 * refused ones readable for the log. open_web_address trims first and checks what is left, so
 * outer whitespace is forgiven while whitespace inside still refuses the text.
 */
#include "engine/net/web_address.h"

#include "engine/core/world.h"

namespace lf {

namespace {

// Unsigned, so that bytes from 0x80 up, as in UTF-8 text, pass; as negative chars they would fail
// the first test.
bool is_clean(unsigned char c) {
    return c > 0x20 && c != 0x7f;
}

}  // namespace

bool is_web_address(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text.size() > scheme.size() && text.starts_with(scheme)) {
            for (char c : text) {
                if (!is_clean(static_cast<unsigned char>(c))) return false;
            }
            return true;
        }
    }
    return false;
}

std::string_view trim_whitespace(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // Both positions are inclusive, hence the + 1: "  a b " gives 2 and 4, so 3 characters.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool open_web_address(World& world, std::string_view text) {
    const std::string_view address = trim_whitespace(text);
    if (!is_web_address(address)) {
        world.log().error("Not opened: \"" + printable(text) +
                          "\" is not an http or https address");
        return false;
    }
    if (!world.platform().urls->open_url(std::string(address))) {
        world.log().error("Not opened: the system did not take " + std::string(address));
        return false;
    }
    return true;
}

std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace lf
