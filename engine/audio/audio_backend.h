// AudioBackend: where the voices of audio sources go — the recording headless mixer in tests
// and headless runs, the sound card in the window. The audio service numbers the voices; a
// back end starts, changes, moves and stops them and says whether one still plays and how far
// it is. A voice is music or an effect, and placed in the world or not (the UI, the player's own
// weapon); the service works out how a placed one is heard at its start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/placement.h"

namespace lf {

using VoiceId = std::uint64_t;  // 0: no voice

struct AudioRecord;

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
    bool music = false;                 // on the music channel group, else an effect
    std::optional<glm::vec3> position;  // where it sounds; unplaced when empty
    Rolloff rolloff;
    // How it reaches the listener at its start, and the mix's gain for its group then; the
    // service fills them in.
    Placement heard;
    float mix = 1.0f;
    bool voice_over = false;  // the rest ducks under it (the catalogue says; the service fills it)
};

// The player's settings over all voices: music and effects each with a switch and a volume.
struct AudioMix {
    bool music_on = true;
    bool effects_on = true;
    float music_volume = 1.0f;
    float effects_volume = 1.0f;

    float gain(bool music) const {
        return music ? (music_on ? music_volume : 0.0f) : (effects_on ? effects_volume : 0.0f);
    }
    bool operator==(const AudioMix&) const = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void start(VoiceId id, const VoiceStart& voice) = 0;
    virtual void change(VoiceId id, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId id) = 0;
    // A placed voice's source moved.
    virtual void move(VoiceId, const glm::vec3&) {}
    // The listener and the player's mix as they are now, once a frame.
    virtual void refresh(const ListenerPose&, const AudioMix&) {}
    // False for a voice that ended, was stopped or is unknown.
    virtual bool playing(VoiceId id) const = 0;
    // Seconds into the clip; 0 for a voice that does not play.
    virtual double position(VoiceId id) const = 0;
    // What played lately, for a back end that keeps a record (see HeadlessAudio); else null.
    virtual const std::vector<AudioRecord>* recorded() const { return nullptr; }
};

}  // namespace lf
