// Web addresses: which texts the web request service fetches and the game opens. Only http and
// https; an address handed on is a clean one (no whitespace or control characters in it).
#pragma once

#include <string>
#include <string_view>

namespace lf {

class World;

// "http://" or "https://" followed by at least one character, with no whitespace or control
// character anywhere.
bool is_web_address(std::string_view text);

// The text without the whitespace around it (spaces, tabs, line breaks), as a browser reads a
// pasted address.
std::string_view trim_whitespace(std::string_view text);

// Opens an address in the platform's browser as a browser takes a pasted one: without the
// whitespace around it. What is then not a clean http or https address is refused with a log
// line naming it. True when the address was handed over.
bool open_web_address(World& world, std::string_view text);

// The text with control characters shown as \n, \r, \t or \xHH, for log lines.
std::string printable(std::string_view text);

}  // namespace lf
