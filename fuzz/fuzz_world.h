// The loader targets' shared step: one world with the engine's types, kept across inputs.
#pragma once

#include <string_view>

namespace lf::fuzz {

// Parses `text` as the asset library parses a file, then builds it as a scene or a template.
void load(std::string_view text, bool as_template);

}  // namespace lf::fuzz
