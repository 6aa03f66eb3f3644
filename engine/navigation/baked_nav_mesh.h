// Baked navigation meshes: a scene's mesh kept in a file beside the scene (scenes/NAME.navmesh),
// so that opening the scene loads it instead of building it. The file holds the key of the
// geometry and agent settings it was built from (Navigation::mesh_key()); a scene whose key is
// not the file's builds its mesh as before.
//
// File, little-endian: "LFNAVMSH", format version (u32), key (u64), mesh size in bytes (u32),
// FNV-1a checksum of the mesh bytes (u64), then the mesh bytes (NavMesh::data()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/navigation/nav_mesh.h"

namespace lf {

enum class BakedState {
    none,        // not looked for: nothing to walk on, no folder to look in, or a forced build
    current,     // loaded from the file
    missing,     // no file
    stale,       // a file for other geometry or agent settings
    unreadable,  // a file that is no baked mesh (or cannot be read)
};

struct BakedRead {
    BakedState state = BakedState::missing;
    std::unique_ptr<NavMesh> mesh;  // when current
    std::string reason;             // when unreadable
};

// The mesh in `file` when it was baked for `key`.
BakedRead read_baked_nav_mesh(const std::filesystem::path& file, std::uint64_t key);

// What is wrong with the baked mesh `file` in `state` (missing, stale or unreadable), as a
// message says it.
std::string baked_problem(const std::string& file, BakedState state, const std::string& reason);

// Writes `mesh` for `key` to `file` in one piece (a partial file is never left in its place).
// False with `error` naming the file when it cannot be written.
bool write_baked_nav_mesh(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh,
                          std::string& error);

}  // namespace lf
