/*
 * Finds a clip's file by name and decodes it whole, in memory, into 16-bit samples.
 * decode_clip_file() tests for a missing, an unreadable and an empty file in turn, so that each
 * gets its own error before the decoder runs.
 */
#include "engine/audio/clip_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace lf {

float DecodedClip::peak() const {
    int largest = 0;
    // Widened to int, as the size of -32768 does not fit 16 bits; that sample gives a peak of
    // exactly 1, and no samples give 0.
    for (std::int16_t s : samples) largest = std::max(largest, std::abs(static_cast<int>(s)));
    return static_cast<float>(largest) / 32768.0f;
}

std::filesystem::path clip_file(const std::filesystem::path& sounds, std::string_view clip) {
    return sounds / (std::string(clip) + ".ogg");
}

std::optional<DecodedClip> decode_clip_file(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &rate, &output);
    if (frames < 0 || !output) {
        std::free(output);
        error = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    DecodedClip clip{rate, channels, {}};
    // The decoder counts frames per channel, so 100 stereo frames are 200 samples. They are copied
    // out before its buffer, which the caller must free, is released.
    clip.samples.assign(output, output + static_cast<std::size_t>(frames) * channels);
    std::free(output);
    if (clip.samples.empty()) {
        error = "the file holds no sound";
        return std::nullopt;
    }
    return clip;
}

}  // namespace lf
