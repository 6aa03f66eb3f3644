// `lastfuse bake [--assets DIR] [--check] [SCENE...]`: bakes each scene's navigation mesh into
// scenes/NAME.navmesh beside it (every scene when none is named), opening the scene in a fresh
// world as the game does, so the file's key is the one the game computes. A scene with nothing
// to walk on has no file, nor has one whose mesh does not build (the game logs why). --check writes
// nothing and fails on any mesh that is missing or out of date, saying to bake.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace lf {

// What opening `scene` in a fresh world makes of its baked mesh: nothing when the scene needs
// none or its file is current, otherwise the problem (baked_problem()). Errors that keep the
// scene from opening go to `open_errors`.
std::optional<std::string> baked_mesh_problem(const std::filesystem::path& assets,
                                              const std::string& scene,
                                              std::vector<std::string>& open_errors);

// Exit status: 0 when every mesh is current (or was baked), 1 when a scene does not open, a
// file cannot be written, or (with check_only) a mesh is not current.
int run_bake(const std::filesystem::path& assets, const std::vector<std::string>& scenes,
             bool check_only, std::ostream& out);

}  // namespace lf
