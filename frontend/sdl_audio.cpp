/*
 * Plays each voice on a mixer channel while a headless clock decides whether that voice still
 * runs. Starting a voice tells the clock first, then loads the clip, takes or makes a copy at the
 * wanted pitch, puts it on a channel and works out its loudness. Later changes, moves and
 * refreshes find the channel by voice id and work the levels out again from the listener, mix and
 * ducking kept in the object. The channel table belongs to the calling thread; the audio thread
 * enters only through the hook that runs the limiter and notes the peak.
 */
#include "frontend/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lf {

namespace {

constexpr int mixer_channel_count = 32;
constexpr std::size_t kept_records = 4096;
constexpr int pitch_steps_per_unit = 20;  // resampled copies every 0.05 of pitch

// Pitch 1 gives step 20, and so does 1.02, since 20.4 rounds to 20; nearby pitches thus share one
// copy. The sign is dropped, and a pitch such as 0.02 rounds to 0, which apply treats as held.
int pitch_step(float pitch) {
    return static_cast<int>(std::lround(std::abs(pitch) * pitch_steps_per_unit));
}

// Fits the plain function pointer type that Sound::chunks names for its deleter, whatever calling
// convention the library gives its own function.
void free_chunk(Mix_Chunk* chunk) {
    Mix_FreeChunk(chunk);
}

}  // namespace

SdlAudio::SdlAudio(const World& world, Log& log, std::filesystem::path sounds, Listener listener)
    : world_(world),
      clock_(world),
      log_(log),
      sounds_(std::move(sounds)),
      listener_(std::move(listener)) {
    // A constructor that throws runs no destructor, so each failure below must undo by hand what
    // was opened before it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("no sound device: ") + SDL_GetError());
    // Mixed in floats, which SDL sums without clipping, so that the limiter sees the true sum
    // and the device gets it held under full scale.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(std::string("no sound device: ") + Mix_GetError());
    }
    // The device may open with another rate or channel count than asked, so both are read back:
    // the limiter, the resampling and the frame counts depend on them.
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    if (format != AUDIO_F32SYS) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device: the mixer did not open in floats");
    }
    Mix_AllocateChannels(mixer_channel_count);
    mixer_channels_.resize(mixer_channel_count);
    limiter_ = std::make_unique<Limiter>(frequency_, channels_);
    // Set last, because the audio thread may call the hook at once and it needs channels_ and
    // limiter_ ready.
    Mix_SetPostMix(&SdlAudio::post_mix, this);
}

void SdlAudio::post_mix(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    // A stereo block of 8192 bytes is 8192 / (4 * 2) = 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) /
                        (sizeof(float) * static_cast<std::size_t>(audio.channels_));
    auto* samples = reinterpret_cast<float*>(stream);
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(audio.channels_); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    audio.limiter_->process(samples, frames);
    // A plain load and store is enough, as this hook is the one writer; the atomic is for
    // sum_peak, read from other threads.
    audio.sum_peak_.store(std::max(audio.sum_peak_.load(), peak));
}

SdlAudio::~SdlAudio() {
    // The hook goes first so that the audio thread no longer reaches this object. Channels are
    // then halted before the samples they read are freed, and the chunks are freed while the mixer
    // is still open.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    sounds_by_name_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Loads a clip on first use and keeps the result, a null for a failed load included, so the disk
// is tried and the error logged once per name. The pointer stays good until the destructor, since
// the map owns each Sound on the heap.
SdlAudio::Sound* SdlAudio::sound(const std::string& clip) {
    auto it = sounds_by_name_.find(clip);
    if (it != sounds_by_name_.end()) return it->second.get();
    std::unique_ptr<Sound> loaded;
    std::string problem;
    // The .ogg wins when both exist. One that exists but cannot be read ends the search too, with
    // no try at the .wav.
    for (const char* extension : {".ogg", ".wav"}) {
        const auto file = sounds_ / (clip + extension);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
            loaded = std::make_unique<Sound>();
            // The loader has already converted to the device's format, so these bytes can be read
            // as floats in chunk.
            loaded->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
            Mix_FreeChunk(chunk);
            if (loaded->samples.empty()) problem = file.string() + ": holds no sound";
            break;
        }
        problem = file.string() + ": not a sound SDL_mixer reads (" + Mix_GetError() + ")";
        break;
    }
    if (!loaded && problem.empty())
        problem = (sounds_ / (clip + ".ogg")).string() + ": no such file";
    // Once per clip: the voice still plays its length, silently.
    if (!problem.empty()) log_.error(problem + "; clip \"" + clip + "\" plays silent");
    Sound* found = loaded.get();
    sounds_by_name_.emplace(clip, std::move(loaded));
    return found;
}

// Gives the clip at one pitch step, made on first use. The step must be above 0, as it divides,
// and the samples must not be empty, as frames - 1 would wrap round; start and change see to both.
Mix_Chunk* SdlAudio::chunk(Sound& s, int step) {
    auto it = s.chunks.find(step);
    if (it != s.chunks.end()) return it->second.get();
    std::vector<unsigned char>* data = &s.samples;
    if (step != pitch_steps_per_unit) {
        // Linear resampling of float frames: a higher pitch plays fewer of them.
        const float speed = static_cast<float>(step) / pitch_steps_per_unit;
        const auto* in = reinterpret_cast<const float*>(s.samples.data());
        const std::size_t frames =
            s.samples.size() / (sizeof(float) * static_cast<std::size_t>(channels_));
        const auto out_frames = static_cast<std::size_t>(static_cast<float>(frames) / speed);
        std::vector<float> out(out_frames * static_cast<std::size_t>(channels_));
        for (std::size_t f = 0; f < out_frames; ++f) {
            const float at = static_cast<float>(f) * speed;
            // At speed 1.5 output frame 3 reads from 4.5: halfway between frames 4 and 5. Past the
            // end both indexes stay on the last frame.
            const auto i = std::min(static_cast<std::size_t>(at), frames - 1);
            const auto j = std::min(i + 1, frames - 1);
            const float t = at - static_cast<float>(i);
            for (int c = 0; c < channels_; ++c) {
                const float a = in[i * channels_ + c];
                const float b = in[j * channels_ + c];
                out[f * channels_ + c] = a + (b - a) * t;
            }
        }
        s.pitched[step].resize(out.size() * sizeof(float));
        std::memcpy(s.pitched[step].data(), out.data(), out.size() * sizeof(float));
        data = &s.pitched[step];
    }
    // The chunk points at these bytes without copying them. They therefore live in the Sound
    // beside it, and neither vector may be resized once its chunk is made.
    Mix_Chunk* made = Mix_QuickLoad_RAW(data->data(), static_cast<Uint32>(data->size()));
    s.chunks.emplace(step, std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>(made, free_chunk));
    return made;
}

int SdlAudio::channel_free() const {
    // Free by the game's clock, not the card's: when frames run slow the card ends a voice
    // before the game does, and its channel must not go to another voice yet.
    for (std::size_t c = 0; c < mixer_channels_.size(); ++c) {
        const VoiceId held = mixer_channels_[c].voice;
        if (!held || !clock_.playing(held)) return static_cast<int>(c);
    }
    // With -1 the mixer picks a channel the card has finished, even if a voice still holds it by
    // the clock, or fails when none is idle.
    return -1;
}

// The id must not be 0, which free channels carry. A voice that has ended is still found until its
// channel is reused or stopped, so callers that care ask the clock as well.
int SdlAudio::channel_of(VoiceId id) const {
    for (std::size_t c = 0; c < mixer_channels_.size(); ++c) {
        if (mixer_channels_[c].voice == id) return static_cast<int>(c);
    }
    return -1;
}

void SdlAudio::apply(int channel) {
    Channel& c = mixer_channels_[static_cast<std::size_t>(channel)];
    const VoiceSettings& settings = c.settings;
    float volume = settings.muted ? 0.0f : std::clamp(settings.volume, 0.0f, 1.0f);
    volume *= mix_.gain(c.music);
    if (!c.voice_over) volume *= ducking_.gain();
    float left = 1.0f;
    float right = 1.0f;
    if (c.position) {
        const Placement heard = place(listener_pose_, *c.position, c.rolloff);
        volume *= heard.gain;
        // Equal power across the two speakers, full in both for a sound straight ahead.
        const float angle = (heard.pan + 1.0f) * 0.25f * 3.14159265f;
        left = std::min(1.0f, std::sqrt(2.0f) * std::cos(angle));
        right = std::min(1.0f, std::sqrt(2.0f) * std::sin(angle));
    }
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * left)),
                   static_cast<Uint8>(std::lround(255.0f * right)));
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // Kept as floats, before the rounding to the mixer's 128 volume steps and 255 panning steps.
    c.levels = {volume * left, volume * right};
    // Only the card is held here; the clock learns of the pitch through start and change.
    if (pitch_step(settings.pitch) == 0) {
        Mix_Pause(channel);
    } else if (Mix_Paused(channel)) {
        Mix_Resume(channel);
    }
}

std::optional<SdlAudio::Levels> SdlAudio::levels(VoiceId id) const {
    const int channel = channel_of(id);
    // By the game's clock, as the ducking goes: a slow frame does not end a voice early.
    if (channel < 0 || !clock_.playing(id)) return std::nullopt;
    return mixer_channels_[static_cast<std::size_t>(channel)].levels;
}

void SdlAudio::start(VoiceId id, const VoiceStart& voice) {
    // A long session's record starts over each time it reaches kept_records voices.
    if (clock_.records().size() >= kept_records) clock_.clear_records();
    // The clock and the listener come before the file is looked at, so a silent clip, or a voice
    // that finds no channel, still runs its length and reaches the listener.
    clock_.start(id, voice);
    if (listener_) listener_(voice);
    Sound* s = sound(voice.clip);
    if (!s || s->samples.empty()) return;
    // A voice that starts at pitch 0 still needs a channel to be held on, so it takes the copy of
    // step 1 and apply pauses it. A later change to pitch 1 finds step 20 there instead and plays
    // the right copy from its start.
    const int step = std::max(1, pitch_step(voice.settings.pitch));
    const int channel =
        Mix_PlayChannel(channel_free(), chunk(*s, step), voice.settings.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(mixer_channels_.size())) return;
    // Keeps an id on one table entry at most, as channel_of returns the first match.
    for (Channel& other : mixer_channels_) {
        if (other.voice == id) other = {};
    }
    Channel& c = mixer_channels_[static_cast<std::size_t>(channel)];
    c = Channel{};
    c.voice = id;
    c.clip = voice.clip;
    c.pitch_step = step;
    c.music = voice.music;
    c.voice_over = voice.voice_over;
    c.position = voice.position;
    c.rolloff = voice.rolloff;
    c.settings = voice.settings;
    // Needed after each play: the channel keeps the volume of its last voice, and its panning is
    // dropped when a sound ends or is replaced.
    apply(channel);
}

void SdlAudio::change(VoiceId id, const VoiceSettings& settings) {
    clock_.change(id, settings);
    const int channel = channel_of(id);
    if (!clock_.playing(id)) return;
    if (channel < 0) return;
    Channel& c = mixer_channels_[static_cast<std::size_t>(channel)];
    const int step = pitch_step(settings.pitch);
    // From 1 to 1.02 the step stays 20 and the sound runs on. Pitch 0 leaves the copy in place, so
    // a return to the same pitch resumes where it was held.
    if (step != 0 && step != c.pitch_step) {
        // A new speed: the resampled copy from the start (a pitch change mid-clip is rare and
        // short, as in a slow-motion shot).
        if (Sound* s = sound(c.clip)) {
            Mix_PlayChannel(channel, chunk(*s, step), settings.loop ? -1 : 0);
            c.pitch_step = step;
        }
    }
    c.settings = settings;
    apply(channel);
}

void SdlAudio::move(VoiceId id, const glm::vec3& position) {
    const int channel = channel_of(id);
    if (channel < 0) return;
    Channel& c = mixer_channels_[static_cast<std::size_t>(channel)];
    // A voice that started without a place stays unplaced.
    if (!c.position) return;
    c.position = position;
    apply(channel);
}

void SdlAudio::refresh(const ListenerPose& listener, const AudioMix& mix) {
    // Stored before anything else, since apply and the test for a speaking voice read them.
    listener_pose_ = listener;
    mix_ = mix;
    // Real time, which runs on through a pause.
    const double now = world_.unscaled_time();
    const double elapsed = last_refresh_ ? now - *last_refresh_ : 0.0;
    last_refresh_ = now;
    // A voice-over heard now ducks the rest; the clock says whether it plays, as for the game,
    // so the ducking follows game frames and not the sound card's own pace.
    bool speaking = false;
    for (std::size_t c = 0; c < mixer_channels_.size(); ++c) {
        const Channel& channel = mixer_channels_[c];
        if (channel.voice && channel.voice_over && clock_.playing(channel.voice) &&
            !channel.settings.muted && channel.settings.volume > 0.0f &&
            mix_.gain(channel.music) > 0.0f)
            speaking = true;
    }
    // Stepped once, before the channels are applied, so they share one gain in a frame. A stall of
    // 2 seconds counts as 0.1, and the first refresh as 0.
    ducking_.step(speaking, std::min(elapsed, 0.1));
    for (std::size_t c = 0; c < mixer_channels_.size(); ++c) {
        if (mixer_channels_[c].voice && clock_.playing(mixer_channels_[c].voice))
            apply(static_cast<int>(c));
    }
}

void SdlAudio::stop(VoiceId id) {
    clock_.stop(id);
    const int channel = channel_of(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Emptying the entry hands the channel back to channel_free.
    mixer_channels_[static_cast<std::size_t>(channel)] = {};
}

}  // namespace lf
