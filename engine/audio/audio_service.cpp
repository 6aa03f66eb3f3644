/*
 * Keeps what the world's voices share: the back end, the clip catalogue, the mix and the listener.
 * A play_effect() call looks up the clip's length, takes a voice number and goes through start(),
 * which fills in the placement, mix gain and voice-over flag before the back end sees the voice.
 * The catalogue is loaded on first demand by clips(), and refresh() hands the back end the current
 * listener and mix.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/codec.h"

namespace lf {

namespace fs = std::filesystem;

AudioService::AudioService(World& world) : world_(world) {
    auto headless = std::make_unique<HeadlessAudio>(world);
    headless_ = headless.get();
    backend_ = std::move(headless);
}

void AudioService::set_backend(std::unique_ptr<AudioBackend> backend) {
    // The cast has to come before the move, which empties `backend`. It gives null for another
    // type of back end, so headless_ does not go on pointing into the one being replaced.
    headless_ = dynamic_cast<HeadlessAudio*>(backend.get());
    backend_ = std::move(backend);
}

ClipCatalogue& AudioService::clips() {
    if (clips_) return *clips_;
    // An empty catalogue goes in before anything can fail, so a missing or broken file is reported
    // once and not read again on later calls.
    clips_.emplace();
    const auto* assets = dynamic_cast<const AssetLibrary*>(world_.scene_source());
    if (!assets) return *clips_;  // no assets folder: clips are added in code
    std::error_code ec;
    // A root ending in a slash has no filename after normalising, so its parent's name is used:
    // both /game/assets and /game/assets/ give assets/sounds/clips.json.
    const fs::path absolute = fs::absolute(assets->root(), ec).lexically_normal();
    catalogue_file_ =
        (absolute.has_filename() ? absolute : absolute.parent_path()).filename().generic_string() +
        "/sounds/clips.json";
    std::ifstream in(assets->root() / "sounds" / "clips.json", std::ios::binary);
    if (!in) {
        world_.log().error(catalogue_file_ + ": cannot be read; no clip is known");
        return *clips_;
    }
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        world_.log().error(catalogue_file_ + ": $: expected valid JSON");
        return *clips_;
    }
    std::vector<std::string> errors;
    clips_ = ClipCatalogue::parse(doc, catalogue_file_, errors);
    for (const auto& e : errors) world_.log().error(e);
    return *clips_;
}

std::optional<double> AudioService::clip_length(std::string_view clip, std::string_view source) {
    if (auto length = clips().length(clip)) return length;
    if (reported_.insert(std::string(clip)).second) {
        world_.log().error("audio source " + std::string(source) + ": clip " + quote(clip) +
                           " is not in " + catalogue_file_);
    }
    return std::nullopt;
}

void AudioService::start(VoiceId id, VoiceStart voice) {
    voice.heard = voice.position ? place(listener(), *voice.position, voice.rolloff) : Placement{};
    voice.mix = mix_.gain(voice.music);
    voice.voice_over = clips().voice_over(voice.clip);
    backend_->start(id, voice);
}

VoiceId AudioService::play_effect(std::string_view clip, std::string_view source,
                                  std::optional<glm::vec3> at, float volume, Rolloff rolloff) {
    if (clip.empty()) return 0;
    const auto length = clip_length(clip, source);
    if (!length) return 0;
    const VoiceId id = next_voice();
    VoiceStart voice;
    voice.source = std::string(source);
    voice.clip = std::string(clip);
    voice.length = *length;
    voice.one_shot = true;
    voice.position = at;
    voice.rolloff = rolloff;
    // NaN is tested first, since clamp would let it through.
    voice.settings.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    start(id, std::move(voice));
    return id;
}

void AudioService::listener_enabled(GameObject& ears) {
    ++listeners_;
    ears_ = ears;
}

void AudioService::listener_disabled(GameObject& ears) {
    --listeners_;
    // Disabling a listener other than the current one leaves the ears where they are.
    if (ears_.get() == &ears) ears_ = nullptr;
}

ListenerPose AudioService::listener() const {
    const GameObject* ears = ears_.get();
    if (!ears) return {};
    return {ears->transform().position(), ears->transform().rotation()};
}

void AudioService::refresh() {
    backend_->refresh(listener(), mix_);
}

}  // namespace lf
