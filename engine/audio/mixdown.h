// Mixdown: renders a run's audio record (HeadlessAudio) into a stereo 16-bit WAV file as the
// listener heard it, in real time from the record's first moment: every voice from its start to
// its stop (a loop until then or the end), at its heard volume and side and its pitch's speed.
// Changes made to a voice while it plays are not in the record, so they are not heard. As in the
// window, the rest ducks under voice-overs (the catalogue's) and a
// limiter keeps the sum under full scale.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/headless_audio.h"

namespace lf {

struct MixdownReport {
    double seconds = 0.0;
    int voices = 0;                    // voices mixed in
    float peak = 0.0f;                 // loudest sample written, 0..1
    float sum_peak = 0.0f;             // loudest the sum reached before the limiter held it
    std::vector<std::string> missing;  // clips whose file did not decode, once each
    std::map<std::string, int> heard;  // voices mixed in, by clip
};

// Writes `out` from `records`, clip files under `sounds`, up to real time `end` or the end of
// the last voice that plays out, whichever is later. False, with
// `error` naming the file, when it cannot be written.
bool write_mixdown(const std::vector<AudioRecord>& records, const std::filesystem::path& sounds,
                   double end, const std::filesystem::path& out, MixdownReport& report,
                   std::string& error);

}  // namespace lf
