/*
 * Converts between Key values and their names through one table, used by position in both
 * directions. Lookup first reduces the accepted aliases to a table name, then searches for it.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace lf {

namespace {

// The order must match the enumerators of Key, since a position here is cast straight to a Key and
// back.
constexpr std::array<std::string_view, key_count> names{
    "a", "b", "c", "d", "e", "f", "g", "h", "i",     "j",      "k",  "l",    "m",    "n",
    "o", "p", "q", "r", "s", "t", "u", "v", "w",     "x",      "y",  "z",    "0",    "1",
    "2", "3", "4", "5", "6", "7", "8", "9", "space", "escape", "up", "down", "left", "right",
};

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower needs a value in the unsigned char range, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view key_name(Key key) {
    return names[static_cast<std::size_t>(key)];
}

std::optional<Key> key_from_name(std::string_view name) {
    std::string wanted = lower(name);
    if (wanted == "back") return Key::escape;
    // Only a digit may follow "alpha", and only a direction precede "arrow".
    if (wanted.size() == 6 && wanted.starts_with("alpha") && std::isdigit(wanted[5])) {
        // "Alpha7" becomes "7", found at position 33, which is Key::digit7.
        wanted.erase(0, 5);
    } else if (wanted.ends_with("arrow")) {
        wanted.erase(wanted.size() - 5);
        // A bare "arrow" is left empty here and refused.
        if (wanted != "up" && wanted != "down" && wanted != "left" && wanted != "right")
            return std::nullopt;
    }
    for (std::size_t i = 0; i < key_count; ++i) {
        if (names[i] == wanted) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace lf
