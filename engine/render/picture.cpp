#include "engine/render/picture.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <memory>

namespace lf {

namespace {

bool refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Whether every PNG chunk ends inside the file. stb_image grows its buffer to a chunk's declared
// length before it reads the chunk, so a few bytes claiming a 1 GB chunk would cost 2 GB.
bool png_chunks_fit(std::string_view bytes) {
    std::size_t at = 8;  // past the signature
    while (bytes.size() - at >= 8) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const std::uint64_t length =
            (std::uint64_t{byte(0)} << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) return false;
        if (bytes.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return true;
}

}  // namespace

std::optional<Texture> decode_picture(std::string_view bytes, PictureLimits limits,
                                      std::string* error) {
    if (bytes.empty()) {
        refuse(error, "an empty picture");
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        refuse(error, "a picture file too large to read");
        return std::nullopt;
    }
    // PNG and JPEG only, as the platform downloads pictures: stb_image's other decoders (PNM,
    // PSD, HDR, ...) are no way in for a downloaded file (its 16-bit PNM reader reads past the
    // end of a short file).
    if (!bytes.starts_with("\x89PNG\r\n\x1a\n") && !bytes.starts_with("\xff\xd8\xff")) {
        refuse(error, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    if (bytes.starts_with("\x89PNG") && !png_chunks_fit(bytes)) {
        refuse(error, "a damaged picture (a chunk runs past the end of the file)");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        refuse(error, std::string("not a picture (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > limits.max_side || height > limits.max_side) {
        refuse(error, "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels, more than " + std::to_string(limits.max_side) + " a side");
        return std::nullopt;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        refuse(error, std::string("a damaged picture (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    // The header that was checked may not be the one that was decoded (an animated GIF's frames).
    if (width <= 0 || height <= 0 || width > limits.max_side || height > limits.max_side) {
        refuse(error, "a picture larger than its header said");
        return std::nullopt;
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    const auto bytes_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture.rgba.assign(pixels.get(), pixels.get() + bytes_count);
    return texture;
}

const Texture& placeholder_texture() {
    static const Texture board = [] {
        Texture t;
        t.width = 8;
        t.height = 8;
        t.rgba.reserve(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool magenta = (x / 2 + y / 2) % 2 == 0;
                t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(magenta ? 255 : 0), 0,
                                             static_cast<std::uint8_t>(magenta ? 255 : 0), 255});
            }
        }
        return t;
    }();
    return board;
}

}  // namespace lf
