// AssetLibrary: the scene source over an assets folder. Scenes are scenes/NAME.json, templates
// templates/NAME.json; both are parsed once and kept.
// The files' format and how they are built into objects: scene_json.h.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/model_asset.h"
#include "engine/scene/asset_ref.h"
#include "engine/scene/scene_json.h"

namespace lf {

class AssetLibrary final : public SceneSource {
  public:
    explicit AssetLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    bool has_scene(std::string_view name) const override;
    bool has_template(std::string_view name) const;
    Built build_scene(World& world, std::string_view name) override;
    Built build_template(World& world, std::string_view name) override;
    // A template's tree for an instance placed in a file; `expanding` lists the templates whose
    // instances are being built around it, the named one last.
    Built build_instance(World& world, std::string_view name,
                         std::vector<std::string>& expanding) const;

    // Every scene and template name under the folder, sorted; names that are not asset names
    // (a file "Enemy (1).json") are listed too, so that the checker can report them.
    std::vector<std::string> scene_names() const;
    std::vector<std::string> template_names() const;

    // How errors name a file: the folder's own name, then the path inside it
    // ("assets/scenes/Main_MenuS.json"), whatever form the folder was given in.
    std::string scene_file(std::string_view name) const;
    std::string template_file(std::string_view name) const;

    // The model models/NAME.glb, read once for each kind of use (the skeleton and clips that
    // headless runs need, or everything the window draws); null with `error` as the loader
    // words it when the name is not an asset name or the file does not load.
    std::shared_ptr<const ModelAsset> model(std::string_view name, ModelParts parts,
                                            std::string& error) const;
    std::string model_file(std::string_view name) const;

    struct Document {
        std::string file;  // as errors name it
        std::shared_ptr<const nlohmann::json> json;
        std::string error;
    };
    struct LoadedModel {
        std::shared_ptr<const ModelAsset> model;
        std::string error;
    };
    // What a library has read, parsed once on first use whatever asks. Libraries over the same
    // folder may share it (autoplay's runs, each in a world of its own), so that a second world
    // parses no file again; the files are not expected to change meanwhile.
    struct Files {
        std::filesystem::path root;
        std::map<std::string, Document> scenes;
        std::map<std::string, Document> templates;
        std::map<std::pair<std::string, ModelParts>, LoadedModel> models;
    };
    // From now on reads through `files` (made for this folder when empty); files of another
    // folder are not taken.
    void share_files(const std::shared_ptr<Files>& files);

  private:
    const Document& document(const std::filesystem::path& path, const std::string& shown,
                             std::map<std::string, Document>& cache) const;
    std::filesystem::path scene_path(std::string_view name) const;
    std::filesystem::path template_path(std::string_view name) const;

    std::filesystem::path root_;
    std::string shown_root_;
    std::shared_ptr<Files> files_;
};

}  // namespace lf
