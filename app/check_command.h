// The asset checker: loads every scene, template and animator controller under an assets
// folder, and its clip catalogue, each in a fresh world; prints every error as
// "FILE: JSON-PATH: what was expected" (FILE as "assets/scenes/NAME.json"), then
// "N files checked, M files with errors, E errors".
#pragma once

#include <filesystem>
#include <ostream>

namespace lf {

// Exit status: 0 when every file loads cleanly, 1 otherwise.
int run_check(const std::filesystem::path& assets, std::ostream& out);

}  // namespace lf
