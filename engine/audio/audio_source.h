// AudioSource: plays a clip and one-shots through the world's audio service; AudioListener:
// the scene's ears, counted by the service.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/scene/asset_ref.h"

namespace lf {

class AudioService;
class TypeRegistry;

// play() restarts the clip; any number of one-shots play over it; stop() ends them all, as does
// disabling the source or its object. is_playing() covers the clip and the one-shots. Volume
// (0..1), mute and pitch (-3..3; the speed is its size) apply to every voice of the source at
// once, playing ones included; loop applies to the clip only. With play_on_awake the clip starts
// each time the source is enabled. A clip the catalogue does not know plays nothing, reported.
// A spatial source is heard from where its object is, panned and fading with distance; its
// clip is music when `music` is set (its one-shots are always effects).
class AudioSource : public Behaviour {
  public:
    ClipRef clip;
    bool play_on_awake = true;
    bool music = false;
    bool spatial = false;
    float min_distance = Rolloff{}.min_distance;
    float max_distance = Rolloff{}.max_distance;

    float volume() const { return clamp_volume(volume_); }
    void set_volume(float volume);
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    float pitch() const { return clamp_pitch(pitch_); }
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop);

    // Starts `clip` from its beginning. Refused, with an error line, while the source or its
    // object is inactive.
    void play();
    void stop();
    // Plays `one_shot` once over whatever plays, at the source's volume times `volume_scale`.
    void play_one_shot(const ClipRef& one_shot, float volume_scale = 1.0f);
    bool is_playing() const;
    // Seconds into the clip; 0 when it does not play.
    double time() const;

    void on_enable() override;
    void on_disable() override;
    // Settings written from outside (scenario steps, the debug console) reach playing voices here.
    void update() override;

    void play_one_shot_named(const std::string& name) { play_one_shot(ClipRef{name}); }

    template <class V>
    static void fields(V& v) {
        v("clip", &AudioSource::clip);
        v("volume", &AudioSource::volume_);
        v("mute", &AudioSource::mute_);
        v("loop", &AudioSource::loop_);
        v("pitch", &AudioSource::pitch_);
        v("play_on_awake", &AudioSource::play_on_awake);
        v("music", &AudioSource::music);
        v("spatial", &AudioSource::spatial);
        v("min_distance", &AudioSource::min_distance);
        v("max_distance", &AudioSource::max_distance);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Play", &AudioSource::play);
        v.op("Stop", &AudioSource::stop);
        v.op("PlayOneShot", &AudioSource::play_one_shot_named);
        v.op("SetVolume", &AudioSource::set_volume);
        v.op("SetMute", &AudioSource::set_mute);
        v.op("SetPitch", &AudioSource::set_pitch);
        v.op("SetLoop", &AudioSource::set_loop);
        v.op("IsPlaying", &AudioSource::is_playing);
    }

  private:
    struct OneShot {
        VoiceId id = 0;
        float scale = 1.0f;
    };

    static float clamp_volume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
    static float clamp_pitch(float p) { return std::isnan(p) ? 1.0f : std::clamp(p, -3.0f, 3.0f); }

    bool can_play(const char* what);
    VoiceStart voice(const std::string& name, double length, bool one_shot,
                     const VoiceSettings& with);
    VoiceSettings settings(float scale, bool looping) const;
    // Sends the current settings to every playing voice.
    void push_settings();
    AudioService* service() const;

    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1.0f;
    VoiceId clip_voice_ = 0;
    std::vector<OneShot> one_shots_;
    VoiceSettings pushed_;
    glm::vec3 placed_at_{0.0f};
};

// The ears of the scene. Nothing is heard differently headless; the service counts the enabled
// listeners so that a scene without one (or with two) can be told.
class AudioListener : public Behaviour {
  public:
    void on_enable() override;
    void on_disable() override;
};

void register_audio_types(TypeRegistry& registry);

}  // namespace lf
