/*
 * Turns a source's fields into voices on the audio service's back end and keeps their numbers, one
 * for the clip and a list for one-shots. play() and play_one_shot() check can_play(), look up the
 * length, take a number and start a voice built by voice() and settings(). The setters send
 * changes through push_settings() at once, while update() catches fields written directly by
 * comparing with pushed_. stop() forgets the numbers, and disabling the source calls it.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/ambient_calls.h"
#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/register.h"

namespace lf {

AudioService* AudioSource::service() const {
    return world().find_service<AudioService>();
}

VoiceSettings AudioSource::settings(float scale, bool looping) const {
    // The product is clamped again, as a scale can exceed 1: volume 0.5 with scale 3 gives 1.5,
    // sent as 1.
    return VoiceSettings{clamp_volume(volume() * scale), pitch(), mute_, looping};
}

VoiceStart AudioSource::voice(const std::string& name, double length, bool one_shot,
                              const VoiceSettings& with) {
    VoiceStart out;
    out.source = game_object().path();
    out.clip = name;
    out.length = length;
    out.one_shot = one_shot;
    out.settings = with;
    // One-shots are effects, also on a source whose clip is music.
    out.music = music && !one_shot;
    if (spatial) {
        out.position = transform().position();
        out.rolloff = Rolloff{min_distance, max_distance};
        placed_at_ = *out.position;
    }
    return out;
}

bool AudioSource::can_play(const char* what) {
    // Another behaviour's awake may play a source of the same object before the source's own
    // on_enable has run; what counts is that it is enabled on an active object.
    if (enabled() && game_object().active_in_hierarchy()) return true;
    error_log("audio source " + game_object().path() + " is inactive; cannot " + what);
    return false;
}

void AudioSource::play() {
    if (!can_play("play")) return;
    AudioService& audio = world().service<AudioService>();
    if (clip_voice_) audio.backend().stop(clip_voice_);
    // Cleared before the checks below, so an empty or unknown clip leaves the source with no clip
    // voice; the old one has been stopped by then.
    clip_voice_ = 0;
    if (clip.empty()) return;
    const std::string path = game_object().path();
    const auto length = audio.clip_length(clip.name, path);
    if (!length) return;
    clip_voice_ = audio.next_voice();
    // Recorded as sent, so that an unchanged source has no settings to send on the next update().
    pushed_ = settings(1.0f, loop_);
    audio.start(clip_voice_, voice(clip.name, *length, false, pushed_));
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
    if (!can_play("play a one-shot") || one_shot.empty()) return;
    AudioService& audio = world().service<AudioService>();
    // Ended one-shots are dropped here, before a new one joins, so the list does not grow with
    // each shot over a long run.
    std::erase_if(one_shots_, [&](const OneShot& s) { return !audio.backend().playing(s.id); });
    const std::string path = game_object().path();
    const auto length = audio.clip_length(one_shot.name, path);
    if (!length) return;
    // The scale is kept with the voice so that later volume changes hold the proportion: scale 0.5
    // plays at 0.25 under volume 0.5, and at 0.5 once the volume is 1.
    const OneShot added{audio.next_voice(), std::isnan(volume_scale) ? 0.0f : volume_scale};
    one_shots_.push_back(added);
    audio.start(added.id, voice(one_shot.name, *length, true, settings(added.scale, false)));
}

void AudioSource::stop() {
    AudioService* audio = service();
    // Without a service there is no voice to stop, but the numbers are still cleared below.
    if (audio) {
        if (clip_voice_) audio->backend().stop(clip_voice_);
        for (const OneShot& s : one_shots_) audio->backend().stop(s.id);
    }
    clip_voice_ = 0;
    one_shots_.clear();
}

bool AudioSource::is_playing() const {
    AudioService* audio = service();
    if (!audio) return false;
    const AudioBackend& backend = audio->backend();
    if (clip_voice_ && backend.playing(clip_voice_)) return true;
    return std::any_of(one_shots_.begin(), one_shots_.end(),
                       [&](const OneShot& s) { return backend.playing(s.id); });
}

double AudioSource::time() const {
    AudioService* audio = service();
    return audio && clip_voice_ ? audio->backend().position(clip_voice_) : 0.0;
}

void AudioSource::push_settings() {
    pushed_ = settings(1.0f, loop_);
    AudioService* audio = service();
    if (!audio) return;
    if (clip_voice_) audio->backend().change(clip_voice_, pushed_);
    for (const OneShot& s : one_shots_) audio->backend().change(s.id, settings(s.scale, false));
}

void AudioSource::set_volume(float volume) {
    volume_ = clamp_volume(volume);
    push_settings();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    push_settings();
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = clamp_pitch(pitch);
    push_settings();
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    push_settings();
}

void AudioSource::on_enable() {
    // When another behaviour's awake has already played the source, its voice goes on instead of
    // being restarted.
    if (play_on_awake && !is_playing()) play();
}

void AudioSource::on_disable() {
    stop();
}

void AudioSource::update() {
    // Both sides are clamped with NaN replaced, so a NaN written to volume or pitch does not look
    // like a change on every update.
    if (settings(1.0f, loop_) != pushed_) push_settings();
    if (!spatial || transform().position() == placed_at_) return;
    placed_at_ = transform().position();
    AudioService* audio = service();
    if (!audio) return;
    if (clip_voice_) audio->backend().move(clip_voice_, placed_at_);
    for (const OneShot& s : one_shots_) audio->backend().move(s.id, placed_at_);
}

void AudioListener::on_enable() {
    world().service<AudioService>().listener_enabled(game_object());
}

void AudioListener::on_disable() {
    // This lookup may give null; with no service there is no count to lower.
    if (AudioService* audio = world().find_service<AudioService>())
        audio->listener_disabled(game_object());
}

void register_audio_types(TypeRegistry& registry) {
    register_type<AudioSource>(registry, "AudioSource");
    register_type<AudioListener>(registry, "AudioListener");
    register_type<AmbientCalls>(registry, "AmbientCalls");
}

}  // namespace lf
