// NavMesh: one built navigation mesh (Recast build, Detour mesh and query) over solid boxes,
// and the path queries agents use. It knows nothing of worlds or scenes: navigation.h collects
// the boxes and keeps the meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;

namespace lf {

// What the mesh is built for: a soldier-sized walker by default.
struct NavMeshSettings {
    float cell_size = 0.2f;     // horizontal voxel size
    float cell_height = 0.1f;   // vertical voxel size
    float agent_radius = 0.5f;  // grown to the largest agent of the scene
    float agent_height = 2.0f;
    float agent_max_climb = 0.4f;
    float max_slope_degrees = 45.0f;
};

// A solid oriented box in world space: centre and three half-axis vectors (direction times
// half extent), so scale and rotation from the transform chain are already applied.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 half_axes[3]{{0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f}};
};

// A path as corner points on the mesh, start and destination included.
struct NavPath {
    std::vector<glm::vec3> corners;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
    void operator()(unsigned char* tile_data) const;  // Detour's allocation
};

class NavMesh {
  public:
    // How far from a point (half extents) the mesh is searched for its nearest spot.
    static constexpr glm::vec3 search_extents{2.0f, 4.0f, 2.0f};

    // Builds from solid boxes; null with `error` set when Recast or Detour fails or nothing is
    // walkable.
    static std::unique_ptr<NavMesh> build(const std::vector<NavBox>& boxes,
                                          const NavMeshSettings& settings, std::string& error);
    // A mesh from the bytes data() gave; null with `error` set when they are not a whole mesh.
    static std::unique_ptr<NavMesh> from_data(std::span<const unsigned char> data,
                                              std::string& error);
    // The mesh as Detour keeps it (one tile), to store and load again with from_data().
    std::span<const unsigned char> data() const;

    // The closest point on the mesh within search_extents (or the given half extents); nullopt
    // when there is none.
    std::optional<glm::vec3> nearest_point(const glm::vec3& point) const;
    std::optional<glm::vec3> nearest_point(const glm::vec3& point,
                                           const glm::vec3& half_extents) const;

    enum class PathResult { found, no_route, query_failed };
    // A complete path from `from` to `to` (both snapped onto the mesh). A destination that
    // cannot be reached in full (off the mesh, or on a part not joined to the start) is
    // no_route: a partial path would walk somewhere nobody asked for.
    PathResult find_path(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;

    int polygon_count() const { return polygon_count_; }
    // The radius of the agents the mesh was built for.
    float agent_radius() const;
    const dtNavMesh* detour_mesh() const { return mesh_.get(); }

  private:
    using TileData = std::unique_ptr<unsigned char, NavMeshDeleter>;

    NavMesh() = default;
    static std::unique_ptr<NavMesh> from_tile(TileData data, int size, std::string& error);

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query_;
    int polygon_count_ = 0;
};

// Appends a box's 8 corners and 12 triangles, each wound so that its right-hand normal points
// out of the box (Recast reads walkable tops from that normal).
void append_box_triangles(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris);

}  // namespace lf
