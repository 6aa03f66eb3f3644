// Key: the keyboard keys the game reads (letters, digits, space, escape, arrows) and their
// names. The Android back key arrives as escape.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lf {

// clang-format off
enum class Key {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    space, escape, up, down, left, right,
};
// clang-format on

inline constexpr std::size_t key_count = static_cast<std::size_t>(Key::right) + 1;

// "a".."z", "0".."9", "space", "escape", "up", "down", "left", "right".
std::string_view key_name(Key key);
// Any case; also "alpha0".."alpha9", "uparrow" (and the other arrows) and "back" (escape).
std::optional<Key> key_from_name(std::string_view name);

}  // namespace lf
