// References to assets by name, as scene fields hold them: a template to instantiate, a sprite
// to show, a sound clip to play. The scene loader checks that every name is a plain asset name
// and that a named template exists.
#pragma once

#include <string>
#include <string_view>

namespace lf {

struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

struct SpriteRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

struct ClipRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ClipRef&) const = default;
};

// Asset names are plain relative names, so that one used as a path stays inside the assets
// folder: letters, digits, '_', '-', ' ', '.', and '/' between parts; no empty part, no "." or
// ".." part.
bool is_asset_name(std::string_view name);

}  // namespace lf
