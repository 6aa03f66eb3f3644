// HeadlessAudio: the back end without a sound card. It records every play, one-shot and stop
// (source, clip, volume, pitch, muted, when, where, and how loud and on which side the listener
// heard it) for tests to read and for a mixdown to render, and plays voices as a mixer would: in
// real (unscaled) time, at their pitch's speed, looping or ending after their length.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"

namespace lf {

class World;

struct AudioRecord {
    enum class Kind { play, one_shot, stop };
    Kind kind = Kind::play;
    std::string source;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool muted = false;
    bool loop = false;
    double time = 0.0;           // scaled game time
    double unscaled_time = 0.0;  // real time
    VoiceId voice = 0;
    double length = 0.0;  // the clip's, in seconds at pitch 1
    bool music = false;
    std::optional<glm::vec3> position;  // where it sounded; empty for an unplaced voice
    // At the listener when it started: the volume after mute, distance and the player's mix,
    // and the side it came from (-1 left .. 1 right).
    float heard = 1.0f;
    float pan = 0.0f;
    bool voice_over = false;
};

// A voice that plays now.
struct VoiceState {
    VoiceId id = 0;
    std::string source;
    std::string clip;
    bool one_shot = false;
    VoiceSettings settings;
    double position = 0.0;
};

// Positions are worked out from the clock when asked, so they are exact whatever the frame times.
class HeadlessAudio final : public AudioBackend {
  public:
    explicit HeadlessAudio(const World& world) : world_(world) {}

    void start(VoiceId id, const VoiceStart& voice) override;
    void change(VoiceId id, const VoiceSettings& settings) override;
    void stop(VoiceId id) override;
    bool playing(VoiceId id) const override;
    double position(VoiceId id) const override;

    const std::vector<AudioRecord>& records() const { return records_; }
    const std::vector<AudioRecord>* recorded() const override { return &records_; }
    void clear_records() { records_.clear(); }
    // The voices that play now, oldest first.
    std::vector<VoiceState> voices() const;

  private:
    struct Voice {
        VoiceStart start;
        VoiceSettings settings;
        double position = 0.0;  // at `since`
        double since = 0.0;     // unscaled time of the last start or change
    };

    double position_of(const Voice& voice) const;
    bool plays(const Voice& voice) const;
    void record(AudioRecord::Kind kind, VoiceId id, const Voice& voice);

    const World& world_;
    std::map<VoiceId, Voice> voices_;
    std::vector<AudioRecord> records_;
};

}  // namespace lf
