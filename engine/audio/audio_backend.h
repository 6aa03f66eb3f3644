// AudioBackend: where the voices of audio sources go — the recording headless mixer in tests
// and headless runs, the sound card in the window. The audio service numbers the voices; a
// back end starts, changes and stops them and says whether one still plays and how far it is.
#pragma once

#include <cstdint>
#include <string>

namespace lf {

using VoiceId = std::uint64_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1.0f;  // 0..1, the source's volume times a one-shot's scale
    float pitch = 1.0f;   // playback speed; 0 holds the voice where it is
    bool muted = false;   // a muted voice goes on playing, silently
    bool loop = false;

    bool operator==(const VoiceSettings&) const = default;
};

struct VoiceStart {
    std::string source;  // path of the source's object
    std::string clip;
    double length = 0.0;  // seconds at pitch 1
    bool one_shot = false;
    VoiceSettings settings;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void start(VoiceId id, const VoiceStart& voice) = 0;
    virtual void change(VoiceId id, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId id) = 0;
    // False for a voice that ended, was stopped or is unknown.
    virtual bool playing(VoiceId id) const = 0;
    // Seconds into the clip; 0 for a voice that does not play.
    virtual double position(VoiceId id) const = 0;
};

}  // namespace lf
