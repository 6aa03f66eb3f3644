// AssetLibrary: the scene source over an assets folder. Scenes are scenes/NAME.json, templates
// templates/NAME.json; both are parsed once and kept.
//
// File format (every key but "name" optional):
//   scene:    { "objects": [ OBJECT, ... ] }
//   template: OBJECT                       (named after its file; a "name" must match it)
//   OBJECT:   { "name": "Canvas", "tag": "Untagged", "layer": 0, "active": true,
//               "transform": { "position": [x, y, z], "rotation": [x, y, z] (degrees),
//                              "scale": [x, y, z] },
//               "components": [ { "type": "Image", "enabled": true, "fields": { ... } } ],
//               "children": [ OBJECT, ... ] }
//   A name is not empty and holds no '/'. Objects nest at most 64 deep.
//   Field values follow engine/scene/codec.h. An object reference is {"object": "Root/Child"},
//   a path from the top of the same file (a leading '/' is allowed) that must name exactly one
//   object; a component reference adds "component": "Type".
//   Templates are {"template": "Name"}, sprites {"sprite": "name"}, clips {"clip": "name"};
//   every such name is an asset name (see is_asset_name) and a named template must exist.
//   Button and slider bindings: {"target": "Root/Child", "type": "Type", "call": "Operation",
//                                "arg": 1 | 0.5 | "text" | true}.
//
// Placed templates: where an OBJECT may stand, an instance of a template instead
//   INSTANCE: { "instance": "HudCanvas", "name": "Canvas", "tag": ..., "layer": ...,
//               "active": ..., "transform": { ... },
//               "overrides": [ { "object": "Panel/Label", "active": false,
//                                "transform": { ... },
//                                "components": [ { "type": "Text", "enabled": true,
//                                                  "fields": { "text": "Go" } } ] } ],
//               "children": [ OBJECT | INSTANCE, ... ] }
//   The instance is the template's tree as instantiate builds it, but named as the template's
//   file (no "(Clone)") unless "name" says otherwise; references inside the template keep
//   pointing inside it. "tag" to "transform" replace the root's own. An override's "object" is
//   a path inside the instance (none: its root); each of its components sets the named fields
//   of that object's first component of that type, the other fields keep the template's
//   values. Override fields and extra children belong to the placing file: their references
//   are paths from its top (the instance's objects included, as "Canvas/Panel/Label").
//   A template cannot hold an instance of itself, directly or through others. A template whose
//   root is an instance is a variant of that template: its tree with the overrides, named
//   after the variant's own file.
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

// Parses a scene or template file's text. Null when it is not valid JSON or repeats a key in a
// record; `error` then says so as "FILE: $: ...".
std::shared_ptr<const nlohmann::json> parse_asset_json(std::string_view text,
                                                       const std::string& file, std::string& error);

// Builds object trees from parsed JSON (used by AssetLibrary; tests build from inline JSON).
SceneSource::Built build_scene_json(World& world, const nlohmann::json& doc,
                                    const std::string& file, const AssetLibrary* templates);
// A template's root takes its name from `file_name`; a "name" in the file must match it.
SceneSource::Built build_template_json(World& world, const nlohmann::json& doc,
                                       const std::string& file, const std::string& file_name,
                                       const AssetLibrary* templates);
SceneSource::Built build_template_json(World& world, const nlohmann::json& doc,
                                       const std::string& file, const std::string& file_name,
                                       const AssetLibrary* templates,
                                       std::vector<std::string>& expanding);

// Every object at a path ("Root/Child", an optional leading '/') under `roots`, in hierarchy
// order: the resolver a LoadContext uses, for a file being built or for the running world.
std::vector<GameObject*> objects_at(const std::vector<std::unique_ptr<GameObject>>& roots,
                                    std::string_view path);

}  // namespace lf
