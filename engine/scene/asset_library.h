// AssetLibrary: the scene source over an assets folder. Scenes are scenes/NAME.json, templates
// templates/NAME.json; both are parsed once and kept.
//
// File format (every key but "name" optional):
//   scene:    { "objects": [ OBJECT, ... ] }
//   template: OBJECT                       (its name defaults to the file name)
//   OBJECT:   { "name": "Canvas", "tag": "Untagged", "layer": 0, "active": true,
//               "transform": { "position": [x, y, z], "rotation": [x, y, z] (degrees),
//                              "scale": [x, y, z] },
//               "components": [ { "type": "Image", "enabled": true, "fields": { ... } } ],
//               "children": [ OBJECT, ... ] }
//   Field values follow engine/scene/codec.h. An object reference is {"object": "Root/Child"},
//   a path from the top of the same file; a component reference adds "component": "Type".
//   Templates are {"template": "Name"}, sprites {"sprite": "name"}, clips {"clip": "name"}.
//   Button and slider bindings: {"target": "Root/Child", "type": "Type", "call": "Operation",
//                                "arg": 1 | 0.5 | "text" | true}.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace lf {

class AssetLibrary final : public SceneSource {
public:
    explicit AssetLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    bool has_scene(std::string_view name) const override;
    bool has_template(std::string_view name) const;
    Built build_scene(World& world, std::string_view name) override;
    Built build_template(World& world, std::string_view name) override;

    // Every scene and template name under the folder, sorted.
    std::vector<std::string> scene_names() const;
    std::vector<std::string> template_names() const;

private:
    struct Document {
        std::string file;  // as errors name it
        std::shared_ptr<const nlohmann::json> json;
        std::string error;
    };

    const Document& document(const std::filesystem::path& path, std::map<std::string, Document>& cache);
    std::filesystem::path scene_path(std::string_view name) const;
    std::filesystem::path template_path(std::string_view name) const;

    std::filesystem::path root_;
    std::map<std::string, Document> scenes_;
    std::map<std::string, Document> templates_;
};

// Builds object trees from parsed JSON (used by AssetLibrary; tests build from inline JSON).
SceneSource::Built build_scene_json(World& world, const nlohmann::json& doc, const std::string& file,
                                    const AssetLibrary* templates);
SceneSource::Built build_template_json(World& world, const nlohmann::json& doc, const std::string& file,
                                       const std::string& default_name, const AssetLibrary* templates);

// Asset names are plain relative names: letters, digits, '_', '-', ' ', '.', and '/' between
// parts; no empty part, no "." or ".." part.
bool is_asset_name(std::string_view name);

}  // namespace lf
