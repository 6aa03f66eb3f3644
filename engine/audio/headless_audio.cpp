/*
 * Keeps a table of voices and works out where each one is from the world's unscaled clock, with no
 * per-frame update. start enters a voice and logs a record, change folds the time played so far
 * into the stored position, and stop logs a record and removes the entry. A voice that runs out
 * stays in the table until the next start or its own stop, so the queries check plays before they
 * use an entry.
 */
#include "engine/audio/headless_audio.h"

#include <cmath>

#include "engine/core/world.h"

namespace lf {

namespace {

// Frame times are sums of 1/60 s; a clip played up to this short of its end has ended.
constexpr double time_epsilon = 1e-9;

}  // namespace

double HeadlessAudio::position_of(const Voice& voice) const {
    const double played =
        voice.position + (world_.unscaled_time() - voice.since) * std::abs(voice.settings.pitch);
    if (voice.settings.loop) return std::fmod(played, voice.start.length);
    return played;
}

bool HeadlessAudio::plays(const Voice& voice) const {
    // A loop ends only by stop, and so does a voice of pitch 0, whose position stands still short
    // of its end.
    return voice.settings.loop || position_of(voice) + time_epsilon < voice.start.length;
}

void HeadlessAudio::record(AudioRecord::Kind kind, VoiceId id, const Voice& voice) {
    const VoiceStart& start = voice.start;
    // Volume and mute are the current ones, but gain and mix are those of the start: volume 0.5,
    // gain 0.4 and mix 0.5 give 0.1.
    const float heard =
        voice.settings.muted ? 0.0f : voice.settings.volume * start.heard.gain * start.mix;
    records_.push_back(AudioRecord{
        kind, start.source, start.clip, voice.settings.volume, voice.settings.pitch,
        voice.settings.muted, voice.settings.loop, world_.time(), world_.unscaled_time(), id,
        start.length, start.music, start.position, heard, start.heard.pan, start.voice_over});
}

void HeadlessAudio::start(VoiceId id, const VoiceStart& voice) {
    // Ended voices are dropped here, so that a long run keeps only what plays.
    std::erase_if(voices_, [this](const auto& entry) { return !plays(entry.second); });
    // An id that is still in the table is overwritten, and no stop is recorded for the old voice.
    Voice& added = voices_[id];
    added = Voice{voice, voice.settings, 0.0, world_.unscaled_time()};
    record(voice.one_shot ? AudioRecord::Kind::one_shot : AudioRecord::Kind::play, id, added);
}

void HeadlessAudio::change(VoiceId id, const VoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !plays(it->second)) return;
    Voice& voice = it->second;
    // Played so far at the old pitch, from here on at the new one.
    voice.position = position_of(voice);
    // This must follow the line above, since position_of reads the old since and the old pitch.
    voice.since = world_.unscaled_time();
    voice.settings = settings;
}

void HeadlessAudio::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A voice that already ran out leaves no stop record; its length alone tells when it ended.
    if (plays(it->second)) record(AudioRecord::Kind::stop, id, it->second);
    voices_.erase(it);
}

bool HeadlessAudio::playing(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && plays(it->second);
}

double HeadlessAudio::position(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && plays(it->second) ? position_of(it->second) : 0.0;
}

std::vector<VoiceState> HeadlessAudio::voices() const {
    std::vector<VoiceState> out;
    // The map walks in id order, which is oldest first as long as later voices get higher ids.
    for (const auto& [id, voice] : voices_) {
        if (!plays(voice)) continue;
        out.push_back(VoiceState{id, voice.start.source, voice.start.clip, voice.start.one_shot,
                                 voice.settings, position_of(voice)});
    }
    return out;
}

}  // namespace lf
