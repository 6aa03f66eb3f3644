// Pictures: downloaded bytes (PNG or JPEG) decoded by stb_image into an RGBA texture. A
// picture is refused before it is decoded when it is larger than the caller allows, so a small
// file that claims a huge size costs nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

struct PictureLimits {
    int max_side = 4096;  // pixels, either way
};

// The picture, or nullopt with the reason in `error`.
std::optional<Texture> decode_picture(std::string_view bytes, PictureLimits limits = {},
                                      std::string* error = nullptr);

// What a failed or refused picture shows: an 8x8 magenta and black checker board.
const Texture& placeholder_texture();

}  // namespace lf
