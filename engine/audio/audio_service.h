// AudioService: the world's audio — the clip catalogue (assets/sounds/clips.json, read on first
// use), the back end the voices go to (HeadlessAudio until the window installs its own), voice
// numbers, and the count of enabled audio listeners.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_catalogue.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/world.h"

namespace lf {

class AudioService final : public WorldService {
  public:
    explicit AudioService(World& world);

    ClipCatalogue& clips();
    // Where the catalogue comes from, as error lines name it.
    const std::string& catalogue_file() const { return catalogue_file_; }

    // The length of a clip about to play; nullopt for a clip the catalogue does not know, with
    // an error line the first time that name is asked for.
    std::optional<double> clip_length(std::string_view clip, std::string_view source);

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }
    // Installs another back end; voices of the old one are forgotten, so do it before playing.
    void set_backend(std::unique_ptr<AudioBackend> backend);
    // The recording back end, while it is the one in use; null otherwise.
    HeadlessAudio* headless() const { return headless_; }

    VoiceId next_voice() { return ++last_voice_; }

    void listener_enabled() { ++listeners_; }
    void listener_disabled() { --listeners_; }
    std::size_t listener_count() const { return listeners_; }

  private:
    World& world_;
    std::optional<ClipCatalogue> clips_;
    std::string catalogue_file_ = "sounds/clips.json";
    std::set<std::string, std::less<>> reported_;
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudio* headless_ = nullptr;
    VoiceId last_voice_ = 0;
    std::size_t listeners_ = 0;
};

}  // namespace lf
