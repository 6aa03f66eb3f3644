// Scene and template files as JSON: parsing them and building their object trees, whose
// errors name the file and the JSON path. AssetLibrary (asset_library.h) reads the files.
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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace lf {

class AssetLibrary;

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
