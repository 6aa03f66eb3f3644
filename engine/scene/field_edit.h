// Editing a running world as a scene file would: a field written through the registry's one
// description of it (the codec the scene loader uses, references resolved from the top of the
// loaded scenes), and the world written back out in the scene file format. The debug console and
// the scenario runner's `set` share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf {

class Component;
class World;

// The component's fields as a scene file would hold them.
nlohmann::json fields_of(const World& world, const Component& component);

// Writes one field from its scene-file JSON. The problems, as the loader words them ("expected
// a number, got ..."); none when the value was taken. An unknown field is a problem too.
std::vector<std::string> edit_field(World& world, Component& component, std::string_view field,
                                    const nlohmann::json& value);

// Every object of the loaded scenes, as a scene file ({"objects": [...]}) that loads back into
// the same tree: names, tags, layers, activity, local transforms, components and their fields.
nlohmann::json scene_file_of(const World& world);

}  // namespace lf
