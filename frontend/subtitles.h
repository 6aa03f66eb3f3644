// Subtitles: the words of each voice-over, shown while it plays. The words come from
// assets/sounds/voices.json, { "voices": { "CLIP": "words", ... } }, the file the sound script
// also speaks them from; a clip without words shows nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace lf {

class Subtitles {
  public:
    // A file that is missing leaves no words; a damaged one is an error naming it.
    static Subtitles load(const std::filesystem::path& file, std::vector<std::string>& errors);

    void add_words(std::string clip, std::string words) {
        words_[std::move(clip)] = std::move(words);
    }
    // A voice started at `now` (real seconds): its words show until it ends.
    void voice_started(const VoiceStart& voice, double now);
    // The words to show at `now`, oldest first.
    std::vector<std::string> shown(double now) const;

  private:
    struct Line {
        std::string words;
        double until = 0.0;
    };
    std::map<std::string, std::string, std::less<>> words_;
    std::vector<Line> lines_;
};

}  // namespace lf
