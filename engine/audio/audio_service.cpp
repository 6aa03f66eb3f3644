#include "engine/audio/audio_service.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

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
    headless_ = dynamic_cast<HeadlessAudio*>(backend.get());
    backend_ = std::move(backend);
}

ClipCatalogue& AudioService::clips() {
    if (clips_) return *clips_;
    clips_.emplace();
    const auto* assets = dynamic_cast<const AssetLibrary*>(world_.scene_source());
    if (!assets) return *clips_;  // no assets folder: clips are added in code
    std::error_code ec;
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

}  // namespace lf
