// Clip files: where a clip's sound lives (sounds/NAME.ogg) and its samples, decoded by
// stb_vorbis, for the checker, the tests and the headless mixdown (the window decodes through
// SDL_mixer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

struct DecodedClip {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
    // Largest sample size, 0..1.
    float peak() const;
};

// sounds/NAME.ogg under the sounds folder.
std::filesystem::path clip_file(const std::filesystem::path& sounds, std::string_view clip);

// The samples of an OGG file; on failure nullopt and `error` says why (missing, unreadable,
// empty, not Ogg Vorbis).
std::optional<DecodedClip> decode_clip_file(const std::filesystem::path& file, std::string& error);

}  // namespace lf
