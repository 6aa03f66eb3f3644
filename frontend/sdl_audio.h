// SdlAudio: the sound card behind the engine's audio back end, on SDL2_mixer. Each voice plays
// its clip's file (assets/sounds/NAME.ogg or .wav) on a mixer channel with the voice's volume,
// mute, loop and pitch (a pitch other than 1 plays a resampled copy; 0 holds the channel). A
// placed voice is panned and attenuated from the listener, and every voice follows the player's
// music or effects switch and volume; both are worked out again at each refresh. A clip whose
// file is missing or unreadable plays silent, with one error line naming the file.
// Whether a voice still plays and how far it is are kept by the clock, exactly as headless,
// so that the game behaves the same with or without a sound card or a clip's file.
// While a voice-over plays (the catalogue says which clips are), the rest ducks under it, and a
// limiter over the mixed sum keeps it under full scale.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/ducking.h"
#include "engine/audio/headless_audio.h"
#include "engine/audio/limiter.h"

struct Mix_Chunk;

namespace lf {

class Log;
class World;

class SdlAudio final : public AudioBackend {
  public:
    // Told of every voice that starts (the subtitles listen).
    using Listener = std::function<void(const VoiceStart&)>;

    // Throws std::runtime_error with SDL's reason when no sound device opens.
    SdlAudio(const World& world, Log& log, std::filesystem::path sounds, Listener listener = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void start(VoiceId id, const VoiceStart& voice) override;
    void change(VoiceId id, const VoiceSettings& settings) override;
    void stop(VoiceId id) override;
    void move(VoiceId id, const glm::vec3& position) override;
    void refresh(const ListenerPose& listener, const AudioMix& mix) override;
    // How loud a voice plays in each speaker now, 0..1; empty once it does not play by the
    // game's clock (the card may have finished it sooner when frames ran slow).
    struct Levels {
        float left = 0.0f;
        float right = 0.0f;
    };
    std::optional<Levels> levels(VoiceId id) const;
    // What played lately, as headless records it (it starts over as it grows).
    const std::vector<AudioRecord>& records() const { return clock_.records(); }
    const std::vector<AudioRecord>* recorded() const override { return &clock_.records(); }
    // The gain of every voice but the voice-overs now, 0..1 (below 1 while one speaks).
    float ducking() const { return ducking_.gain(); }
    // The loudest the mixed sum has been before the limiter held it, since the start.
    float sum_peak() const { return sum_peak_.load(); }
    bool playing(VoiceId id) const override { return clock_.playing(id); }
    double position(VoiceId id) const override { return clock_.position(id); }

  private:
    struct Sound {
        std::vector<unsigned char> samples;                 // device format
        std::map<int, std::vector<unsigned char>> pitched;  // resampled copies, by pitch step
        std::map<int, std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>> chunks;  // by pitch step
    };
    struct Channel {
        VoiceId voice = 0;
        std::string clip;
        int pitch_step = 0;
        bool music = false;
        bool voice_over = false;
        std::optional<glm::vec3> position;
        Rolloff rolloff;
        VoiceSettings settings;
        Levels levels;
    };

    Sound* sound(const std::string& clip);
    Mix_Chunk* chunk(Sound& sound, int pitch_step);
    // Volume, side and pause of a channel from its voice's settings, place and group.
    void apply(int channel);
    int channel_free() const;
    int channel_of(VoiceId id) const;
    // SDL_mixer's hook after it has summed the channels, on the audio thread.
    static void post_mix(void* self, unsigned char* stream, int bytes);

    const World& world_;
    HeadlessAudio clock_;
    Log& log_;
    std::filesystem::path sounds_;
    ListenerPose listener_pose_;
    AudioMix mix_;
    Listener listener_;
    int frequency_ = 44100;
    int channels_ = 2;
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_by_name_;
    std::vector<Channel> mixer_channels_;
    Ducking ducking_;
    std::optional<double> last_refresh_;
    std::unique_ptr<Limiter> limiter_;  // used on the audio thread only
    std::atomic<float> sum_peak_{0.0f};
};

}  // namespace lf
