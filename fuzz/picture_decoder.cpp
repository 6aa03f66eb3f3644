// Fuzz target: downloaded bytes decoded as a picture. Whatever they hold, the decoder gives a
// picture within the size limit whose pixels fill it exactly, or a reason, and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int side = 256;
    std::string error;
    const auto picture = lf::decode_picture(
        std::string_view(reinterpret_cast<const char*>(data), size), {side}, &error);
    if (picture) {
        if (picture->width <= 0 || picture->height <= 0 || picture->width > side ||
            picture->height > side)
            __builtin_trap();
        if (picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
