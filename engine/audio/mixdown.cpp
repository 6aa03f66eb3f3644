/*
 * Renders a list of audio records into one stereo WAV file. It first settles the length and the
 * stop times, then adds each audible voice to one of two interleaved left/right buffers,
 * voice-overs in their own. After that it ducks and sums the two, limits the sum and writes header
 * and samples. Time zero is the first record's unscaled time, so that record has to be the
 * earliest.
 */
#include "engine/audio/mixdown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>

#include "engine/audio/clip_file.h"
#include "engine/audio/ducking.h"
#include "engine/audio/limiter.h"

namespace lf {

namespace {

// Frames per second of the output; clips of another rate are resampled by sample_at as they are
// mixed.
constexpr int out_rate = 22050;

// WAV numbers are stored lowest byte first; shifting the bytes out by hand gives that order on any
// machine. 22050 (0x5622) goes out as 22 56 00 00.
void put_u32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

void put_u16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

// The clip's first channel at `seconds`, linearly between samples, -1..1.
float sample_at(const DecodedClip& clip, double seconds) {
    // At a rate of 4, 0.375 s is frame 1.5: i is 1, t is 0.5, and the result lies halfway between
    // frames 1 and 2.
    const double at = seconds * clip.rate;
    const auto i = static_cast<std::size_t>(at);
    const std::size_t frames = clip.frames();
    if (i >= frames) return 0.0f;
    // The last frame has no successor, so it is blended with itself instead of reading past the
    // samples.
    const std::size_t j = std::min(i + 1, frames - 1);
    const auto t = static_cast<float>(at - static_cast<double>(i));
    const float a = clip.samples[i * static_cast<std::size_t>(clip.channels)];
    const float b = clip.samples[j * static_cast<std::size_t>(clip.channels)];
    return (a + (b - a) * t) / 32768.0f;
}

}  // namespace

bool write_mixdown(const std::vector<AudioRecord>& records, const std::filesystem::path& sounds,
                   double end, const std::filesystem::path& out, MixdownReport& report,
                   std::string& error) {
    const double begin = records.empty() ? 0.0 : records.front().unscaled_time;
    // The last voices are heard out: a voice-over that starts as the run ends is not cut off.
    for (const AudioRecord& r : records) {
        // A loop has no end of its own and a voice of pitch 0 never gets to one, which would also
        // divide by zero below. A 3 s clip at pitch 1.5 lasts 2 s.
        if (r.kind == AudioRecord::Kind::stop || r.loop || r.pitch == 0.0f) continue;
        end = std::max(end, r.unscaled_time + r.length / std::abs(r.pitch));
    }
    report.seconds = std::max(0.0, end - begin);
    const auto frames = static_cast<std::size_t>(report.seconds * out_rate);
    // Voice-overs and the rest apart, so that the rest ducks under the voices.
    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> voices(frames * 2, 0.0f);
    std::vector<bool> speaking(frames, false);
    std::map<std::string, std::optional<DecodedClip>> clips;
    std::map<VoiceId, double> stops;
    for (const AudioRecord& r : records) {
        // emplace keeps the first stop if an id has more than one.
        if (r.kind == AudioRecord::Kind::stop) stops.emplace(r.voice, r.unscaled_time);
    }
    for (const AudioRecord& r : records) {
        // Silent voices are dropped before their clip is looked up, so a file that only they use
        // is neither decoded nor reported missing.
        if (r.kind == AudioRecord::Kind::stop || r.heard <= 0.0f || r.pitch == 0.0f) continue;
        auto found = clips.find(r.clip);
        // A failed decode is cached too, as an empty optional, so each file is tried once and
        // listed as missing once.
        if (found == clips.end()) {
            std::string why;
            found = clips.emplace(r.clip, decode_clip_file(clip_file(sounds, r.clip), why)).first;
            if (!found->second) report.missing.push_back(r.clip);
        }
        if (!found->second) continue;
        const DecodedClip& clip = *found->second;
        // The length comes from the decoded file, not from the record.
        const double length = clip.seconds();
        const double speed = std::abs(r.pitch);
        // The earliest of run end, stop and played length wins. A 4 s clip started at 10 s with
        // pitch 2 ends at 12 s, or at 11 s if it was stopped then.
        double until = end;
        if (auto stop = stops.find(r.voice); stop != stops.end()) until = stop->second;
        if (!r.loop) until = std::min(until, r.unscaled_time + length / speed);
        // Equal power across the two speakers.
        const float angle = (r.pan + 1.0f) * 0.25f * 3.14159265f;
        // The angle runs from 0 (pan -1) to a quarter turn (pan 1). The factor sqrt(2) brings a
        // centred voice to its full heard volume on both sides, as cos 45° * sqrt(2) is 1.
        const float left = r.heard * std::cos(angle) * std::sqrt(2.0f);
        const float right = r.heard * std::sin(angle) * std::sqrt(2.0f);
        const auto first =
            static_cast<std::size_t>(std::max(0.0, r.unscaled_time - begin) * out_rate);
        const auto last = std::min(frames, static_cast<std::size_t>((until - begin) * out_rate));
        const bool voice_over = r.voice_over;
        std::vector<float>& into = voice_over ? voices : mix;
        for (std::size_t f = first; f < last; ++f) {
            // Worked out from the frame number, so no error adds up over a long voice. Frame 22050
            // of a voice that began 0.5 s in, at pitch 2, reads the clip at 1.0 s.
            double at = (static_cast<double>(f) / out_rate - (r.unscaled_time - begin)) * speed;
            if (r.loop) at = std::fmod(at, length);
            const float s = sample_at(clip, at);
            // A loud voice far to one side would pass 1 here: heard 1 at pan -1 gives 1.41, held
            // to 1.
            into[f * 2] += s * std::min(left, 1.0f);
            into[f * 2 + 1] += s * std::min(right, 1.0f);
            if (voice_over) speaking[f] = true;
        }
        ++report.voices;
        ++report.heard[r.clip];
    }
    // What the window's mixer does to the sum: the ducking, then the limiter (its delay made up
    // by running it that much past the end and dropping as much from the start).
    Ducking ducking;
    // Frames go through in order, each step passing the time of one frame. Only the mix buffer is
    // turned down; the voices are added at their own level and the sum stays in mix.
    for (std::size_t f = 0; f < frames; ++f) {
        const float duck = ducking.step(speaking[f], 1.0 / out_rate);
        for (std::size_t c = 0; c < 2; ++c) {
            float& s = mix[f * 2 + c];
            s = s * duck + voices[f * 2 + c];
            report.sum_peak = std::max(report.sum_peak, std::abs(s));
        }
    }
    Limiter limiter(out_rate, 2);
    // With the default 3 ms look-ahead the window is 66 frames and the delay 65. The 65 silent
    // frames added here push the tail out, and dropping the first 65 brings the length back to
    // frames.
    mix.resize((frames + limiter.delay()) * 2, 0.0f);
    limiter.process(mix.data(), frames + limiter.delay());
    mix.erase(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(limiter.delay() * 2));
    std::ofstream file(out, std::ios::binary);
    if (!file) {
        error = out.string() + ": cannot be written";
        return false;
    }
    const auto data_bytes = static_cast<std::uint32_t>(mix.size() * 2);
    file.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of
    // the data chunk's head, then the samples.
    put_u32(file, 36 + data_bytes);
    file.write("WAVEfmt ", 8);
    put_u32(file, 16);
    put_u16(file, 1);  // PCM
    // From here: channels, frames per second, bytes per second, bytes per frame (2 channels of 2
    // bytes) and bits per sample.
    put_u16(file, 2);
    put_u32(file, out_rate);
    put_u32(file, out_rate * 4);
    put_u16(file, 4);
    put_u16(file, 16);
    file.write("data", 4);
    put_u32(file, data_bytes);
    for (float s : mix) {
        // Measured after the limiter, whereas sum_peak was taken before it.
        report.peak = std::max(report.peak, std::abs(s));
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put_u16(file, static_cast<std::uint16_t>(v));
    }
    if (!file) {
        error = out.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace lf
