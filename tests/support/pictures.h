// Small PNG files made in memory, for tests that decode or serve pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace lf::test {

// A width x height PNG whose byte i of the RGBA pixels is i * 7 (mod 256).
inline std::string png_bytes(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace lf::test
