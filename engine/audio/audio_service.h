// AudioService: the world's audio — the clip catalogue (assets/sounds/clips.json, read on first
// use), the back end the voices go to (HeadlessAudio until the window installs its own), voice
// numbers, the enabled audio listeners (the last one enabled hears placed sounds), the player's
// music and effects mix, and one-shot effects that need no source object.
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
#include "engine/core/ref.h"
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
    // Starts a voice on the back end, with how it is heard from the listener now.
    void start(VoiceId id, VoiceStart voice);
    // One effect, played once where `at` says (unplaced when empty) at `volume`, by no source
    // object; `source` names it in the record. 0 when the clip is unknown (reported) or empty.
    VoiceId play_effect(std::string_view clip, std::string_view source,
                        std::optional<glm::vec3> at = std::nullopt, float volume = 1.0f,
                        Rolloff rolloff = {});

    void listener_enabled(GameObject& ears);
    void listener_disabled(GameObject& ears);
    std::size_t listener_count() const { return listeners_; }
    // Where the ears are: the last enabled listener's object, else the world's origin.
    ListenerPose listener() const;

    const AudioMix& mix() const { return mix_; }
    void set_mix(const AudioMix& mix) { mix_ = mix; }
    // Tells the back end where the listener is and what the mix is; the window does it once a
    // frame.
    void refresh();

  private:
    World& world_;
    std::optional<ClipCatalogue> clips_;
    std::string catalogue_file_ = "sounds/clips.json";
    std::set<std::string, std::less<>> reported_;
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudio* headless_ = nullptr;
    VoiceId last_voice_ = 0;
    std::size_t listeners_ = 0;
    Ref<GameObject> ears_;
    AudioMix mix_;
};

}  // namespace lf
