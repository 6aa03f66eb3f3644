// References to assets by name, as scene fields hold them: a template to instantiate, a sprite
// to show, a sound clip to play. The scene loader checks that a named template exists.
#pragma once

#include <string>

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

}  // namespace lf
