/*
 * Reads clip names and their words from a JSON file, then keeps a timed line for each started
 * voice that has words. voice_started and shown need times from the same clock, since a line's end
 * is stored as an absolute time.
 */
#include "frontend/subtitles.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace lf {

Subtitles Subtitles::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Subtitles out;
    std::ifstream in(file);
    if (!in) return out;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test reports.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("voices") ||
        !doc["voices"].is_object()) {
        errors.push_back(file.string() + ": $.voices: expected a record of clip names and words");
        return out;
    }
    for (const auto& [clip, words] : doc["voices"].items()) {
        if (!words.is_string()) {
            errors.push_back(file.string() + ": $.voices." + clip + ": expected the words");
            continue;
        }
        out.add_words(clip, words.get<std::string>());
    }
    return out;
}

void Subtitles::voice_started(const VoiceStart& voice, double now) {
    std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
    auto it = words_.find(voice.clip);
    if (it == words_.end()) return;
    const double speed = std::abs(voice.settings.pitch);
    if (speed <= 0.0) return;
    // Pitch scales the playing speed: a 3 second clip at pitch 1.5 keeps its words up for 2
    // seconds.
    lines_.push_back(Line{it->second, now + voice.length / speed});
}

std::vector<std::string> Subtitles::shown(double now) const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.until > now) out.push_back(l.words);
    }
    return out;
}

}  // namespace lf
