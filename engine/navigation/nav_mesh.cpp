/*
 * Turns oriented boxes into a single-tile Detour navigation mesh and answers nearest-point and
 * path queries on it. A build takes the boxes through triangles, a voxel heightfield, regions,
 * contours and polygons to one packed tile, while a saved tile has its bytes checked instead; both
 * routes end in from_tile, which sets up the mesh and its query. The bytes that data() exposes are
 * the form from_data reads. A step that fails returns null and puts the reason in `error`.
 * find_path writes to the query's node pool although it is const, so calls on one mesh must not
 * overlap.
 */
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace lf {

namespace {

constexpr unsigned short walk_flag = 1;  // every walkable polygon; the default filter takes it
// A longer route comes back from Detour cut short of its goal, and find_path then reports
// no_route.
constexpr int max_path_polygons = 1024;
constexpr int max_path_corners = 256;
// Size of the query's search pool. A search that runs out of nodes ends short of the goal polygon,
// which find_path also reports as no_route.
constexpr int query_nodes = 4096;
// Bounds the product of the grid's sides, not each side: with cells of 0.3 a square level may be
// about 1228 units across.
constexpr int max_grid_cells = 4096 * 4096;

// Recast's objects must go back through its own free functions; overloading on the pointer type
// lets one deleter serve them all.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Keeps Recast's last error line, so a failed step can say why.
class BuildContext final : public rcContext {
  public:
    // The `true` switches logging on; without it Recast would not reach doLog and last_error would
    // stay empty.
    BuildContext() : rcContext(true) {}
    std::string last_error;

  protected:
    // Each error replaces the one before; warnings and progress lines are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) last_error.assign(message, static_cast<std::size_t>(length));
    }
};

// Gives "building regions failed (reason)", or the step alone when Recast logged no error.
std::string failed(const char* step, const BuildContext& ctx) {
    std::string text = std::string(step) + " failed";
    if (!ctx.last_error.empty()) text += " (" + ctx.last_error + ")";
    return text;
}

// A box's triangles are only its shell: rasterised alone, the floor inside a crate stays open
// and turns into a walkable island inside the solid. Each column under a box is filled from
// where the vertical line through the cell centre enters the box to where it leaves it.
void fill_box_interiors(const std::vector<NavBox>& boxes, rcContext& ctx, rcHeightfield& hf,
                        int merge_threshold) {
    for (const NavBox& box : boxes) {
        // With the half axes as columns, the inverse maps an offset from the centre into box
        // coordinates, where the box is the cube from -1 to 1. With a half axis of (2, 0, 0), an
        // offset of 1 along x becomes 0.5. Axes that span no volume have no inverse, hence the
        // determinant test first.
        const glm::mat3 axes(box.half_axes[0], box.half_axes[1], box.half_axes[2]);
        if (std::abs(glm::determinant(axes)) < 1e-9f) continue;  // flat: its triangles suffice
        const glm::mat3 to_local = glm::inverse(axes);
        // How far the box coordinates move for one unit of world height, so the `t` solved for
        // below is a height in world units relative to the box centre.
        const glm::vec3 up_local = to_local * glm::vec3(0.0f, 1.0f, 0.0f);
        // The summed absolute half axes give the half size of the world-aligned box around a
        // rotated one. Unit axes turned 45 degrees about the vertical reach 0.707 + 0.707 = 1.414
        // along x and z.
        glm::vec3 reach(0.0f);
        for (const auto& axis : box.half_axes) reach += glm::abs(axis);

        // floor, unlike a plain cast, sends a coordinate just below the grid to -1 and not 0. An
        // edge lying exactly on the grid's far side gives `width`, which the clamps below bring
        // back to the last cell.
        const auto cell = [&](float v, int axis) {
            return static_cast<int>(std::floor((v - hf.bmin[axis]) / hf.cs));
        };
        const int x0 = std::max(0, cell(box.center.x - reach.x, 0));
        const int x1 = std::min(hf.width - 1, cell(box.center.x + reach.x, 0));
        const int z0 = std::max(0, cell(box.center.z - reach.z, 2));
        const int z1 = std::min(hf.height - 1, cell(box.center.z + reach.z, 2));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Taken at the height of the box centre, so t = 0 is that height and lo and hi
                // come out relative to it.
                const glm::vec3 column(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs,
                                       box.center.y,
                                       hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs);
                const glm::vec3 base = to_local * (column - box.center);
                // local(t) = base + t * up_local must stay within [-1, 1] on every axis.
                float lo = -1e30f;
                // The interval starts unbounded and each axis narrows it to the part of the line
                // between its two faces; what is left after three axes lies inside the box.
                float hi = 1e30f;
                bool crosses = true;
                for (int i = 0; i < 3 && crosses; ++i) {
                    // The line runs parallel to this pair of faces, so it is between them along
                    // its whole length or not at all, and dividing by up_local would blow up. In
                    // an upright box the two horizontal axes take this branch and decide the
                    // footprint alone.
                    if (std::abs(up_local[i]) < 1e-9f) {
                        crosses = std::abs(base[i]) <= 1.0f;
                        continue;
                    }
                    // An upright box of half height 2 has up_local 0.5 and base 0 on its vertical
                    // axis, giving a = -2 and b = 2. An axis pointing down yields them in reverse,
                    // hence the swap.
                    float a = (-1.0f - base[i]) / up_local[i];
                    float b = (1.0f - base[i]) / up_local[i];
                    if (a > b) std::swap(a, b);
                    lo = std::max(lo, a);
                    hi = std::min(hi, b);
                }
                if (!crosses || lo > hi) continue;
                // Heights become whole cells above the grid floor, rounded outwards so that the
                // fill leaves no gap to the rasterised shell. With cells 0.25 high, a grid floor
                // at 0, a centre at 1 and lo, hi of -1 and 1, the span runs from 0 to 8. The clamp
                // keeps both ends within what a Recast span can store.
                const float ich = 1.0f / hf.ch;
                const float bottom = (box.center.y + lo - hf.bmin[1]) * ich;
                const float top = (box.center.y + hi - hf.bmin[1]) * ich;
                const int smin =
                    std::clamp(static_cast<int>(std::floor(bottom)), 0, RC_SPAN_MAX_HEIGHT);
                const int smax =
                    std::clamp(static_cast<int>(std::ceil(top)), 0, RC_SPAN_MAX_HEIGHT);
                if (smax <= smin) continue;
                // Null area: where this span meets the rasterised top face, Recast keeps the
                // top's walkable flag.
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, merge_threshold);
            }
        }
    }
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMeshDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
// Tile bytes come from Detour's allocator, in build and from_data alike, so dtFree has to release
// them, not delete[].
void NavMeshDeleter::operator()(unsigned char* tile_data) const {
    dtFree(tile_data);
}

// Appends 8 vertices and 12 triangles behind whatever the arrays hold, so many boxes can share one
// pair of arrays. Triangles wind so that their normals point out of the box.
void append_box_triangles(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    const int first = static_cast<int>(verts.size() / 3);
    // Counted in vertices, not floats: after one box the array holds 24 floats and the next box
    // starts at index 8.
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p = box.center;
        for (int axis = 0; axis < 3; ++axis) {
            // Bit `axis` of the corner number picks the side: corner 5 (binary 101) is the centre
            // plus axis 0, minus axis 1, plus axis 2. The faces below rely on this numbering.
            p += (corner >> axis & 1 ? 1.0f : -1.0f) * box.half_axes[axis];
        }
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    const auto corner_at = [&](int index) {
        return glm::vec3(verts[3 * (first + index)], verts[3 * (first + index) + 1],
                         verts[3 * (first + index) + 2]);
    };
    // Face of axis `a` on side `s`: the corners with bit a == s, as a loop over the other two.
    for (int a = 0; a < 3; ++a) {
        // For a = 1 and s = 1, b is 2, c is 0 and base is 2, so the loop is corners 2, 6, 7, 3:
        // the four with bit 1 set, each differing from the next in one bit.
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (int s = 0; s < 2; ++s) {
            const int base = s << a;
            std::array<int, 4> quad{base, base | 1 << b, base | 1 << b | 1 << c, base | 1 << c};
            const glm::vec3 outward = (s ? 1.0f : -1.0f) * box.half_axes[a];
            // The loop winds the same way for both sides of an axis, so one of the two faces
            // inwards, and which one depends on the handedness of the axes. Swapping the second
            // and fourth corners reverses it. Recast judges slope by the normal's upward part, so
            // an inward top face would not count as walkable.
            const glm::vec3 normal = glm::cross(corner_at(quad[1]) - corner_at(quad[0]),
                                                corner_at(quad[2]) - corner_at(quad[0]));
            if (glm::dot(normal, outward) < 0.0f) std::swap(quad[1], quad[3]);
            tris.insert(tris.end(), {first + quad[0], first + quad[1], first + quad[2],
                                     first + quad[0], first + quad[2], first + quad[3]});
        }
    }
}

// Runs Recast's steps in sequence, each fed by the result of earlier ones, then packs the polygons
// into a Detour tile. Working objects sit in owning pointers, so an early return frees them.
std::unique_ptr<NavMesh> NavMesh::build(const std::vector<NavBox>& boxes,
                                        const NavMeshSettings& settings, std::string& error) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavBox& box : boxes) append_box_triangles(box, verts, tris);
    if (tris.empty()) {
        error = "no static colliders to walk on";
        return nullptr;
    }
    const int vert_count = static_cast<int>(verts.size() / 3);
    const int tri_count = static_cast<int>(tris.size() / 3);

    // Recast keeps distances in bytes of half cells (a larger radius would wrap around) and
    // clearances in bytes of cells.
    if (!(settings.cell_size > 0.0f) || !(settings.cell_height > 0.0f) ||
        !(settings.agent_radius >= 0.0f) || !(settings.agent_height > 0.0f) ||
        settings.agent_radius / settings.cell_size > 127.0f ||
        settings.agent_height / settings.cell_height > 255.0f) {
        // Written as !(x > 0), the tests above refuse NaN along with zero and negative values.
        // With cells of 0.25 the widest radius that passes is 31.75.
        error =
            "unusable navigation settings (an agent radius above 127 cells or a height "
            "above 255 cells)";
        return nullptr;
    }
    rcConfig cfg{};
    cfg.cs = settings.cell_size;
    cfg.ch = settings.cell_height;
    cfg.walkableSlopeAngle = settings.max_slope_degrees;
    // Height and radius round up and climb rounds down, so the cells do not promise more room than
    // the agent has. At a cell height of 0.3, a height of 2.0 becomes 7 cells and a climb of 0.4
    // becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / cfg.cs));
    // The length is 12 world units turned into cells, so it stays the same distance whatever the
    // cell size.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: isolated regions under 64 are dropped and those under 400 are merged
    // into a neighbour where possible. At a cell size of 0.25, 64 cells cover 4 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's tile builder refuses polygons with more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), vert_count, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits, since the product of two large sides would overflow an int before the
    // test could catch it.
    if (static_cast<long long>(cfg.width) * cfg.height > max_grid_cells) {
        error = "the level is too large for one navigation tile (" + std::to_string(cfg.width) +
                " x " + std::to_string(cfg.height) + " cells)";
        return nullptr;
    }

    BuildContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = failed("creating the heightfield", ctx);
        return nullptr;
    }
    // Marking only sets the triangles that pass the slope test, so the rest must start out as
    // null.
    std::vector<unsigned char> areas(static_cast<std::size_t>(tri_count), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vert_count, tris.data(),
                            tri_count, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vert_count, tris.data(), areas.data(), tri_count,
                              *solid, cfg.walkableClimb)) {
        error = failed("rasterising the colliders", ctx);
        return nullptr;
    }
    // Needs the rasterised tops to merge with, and must precede the filters, which judge each span
    // by the open space above and beside it.
    fill_box_interiors(boxes, ctx, *solid, cfg.walkableClimb);
    // This filter gives low steps their walkable flag back while the next two take flags away; run
    // later, it could undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        error = failed("compacting the heightfield", ctx);
        return nullptr;
    }
    // The compact form holds all that later steps need, so the larger grid's memory can go now.
    solid.reset();
    // Shrinking the area by the radius first lets an agent be treated as a point on the mesh.
    // Regions grow from the distance field, so it must be computed after the shrinking. The border
    // is 0 because a single tile has no neighbours to join.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = failed("building regions", ctx);
        return nullptr;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = failed("tracing contours", ctx);
        return nullptr;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = failed("building polygons", ctx);
        return nullptr;
    }
    // Samples surface heights from the compact heightfield, which therefore has to live until
    // here.
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        error = failed("building the detail mesh", ctx);
        return nullptr;
    }
    // Caught here to give a useful message; Detour's tile builder would just refuse an empty mesh.
    if (polys->npolys == 0) {
        char text[128];
        std::snprintf(
            text, sizeof(text), "no walkable surface for an agent of radius %g and height %g",
            static_cast<double>(settings.agent_radius), static_cast<double>(settings.agent_height));
        error = text;
        return nullptr;
    }
    // Polygons index their vertices with 16 bits, and 0xffff is reserved.
    if (polys->nverts >= 0xffff) {
        error = "the level has too many navigation vertices for one tile";
        return nullptr;
    }
    // The default filter skips a polygon whose flags are 0, so without this pass queries would
    // find nothing.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? walk_flag : 0;
    }

    dtNavMeshCreateParams params;
    // Fields not set below stay zero, which means no off-mesh connections and tile position 0, 0.
    std::memset(&params, 0, sizeof(params));
    // These pointers are borrowed: `polys` and `detail` must outlive dtCreateNavMeshData, which
    // copies them into the tile.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts in cfg; agent_radius() reads the radius back from
    // the tile.
    params.walkableHeight = settings.agent_height;
    params.walkableRadius = settings.agent_radius;
    params.walkableClimb = settings.agent_max_climb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* raw_data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&params, &raw_data, &data_size)) {
        error = "creating the Detour mesh data failed";
        return nullptr;
    }
    return from_tile(TileData(raw_data), data_size, error);
}

// Takes over `data` and builds the mesh and its query on it. Should the mesh refuse the tile,
// `data` still owns the bytes and frees them on return.
std::unique_ptr<NavMesh> NavMesh::from_tile(TileData data, int size, std::string& error) {
    std::unique_ptr<NavMesh> made(new NavMesh());
    made->mesh_.reset(dtAllocNavMesh());
    if (!made->mesh_ || dtStatusFailed(made->mesh_->init(data.get(), size, DT_TILE_FREE_DATA))) {
        error = "initialising the Detour mesh failed";
        return nullptr;
    }
    data.release();  // with DT_TILE_FREE_DATA the mesh frees it from here on
    // The query keeps a pointer to the mesh, so the mesh must exist first and stay alive as long
    // as the query is used.
    made->query_.reset(dtAllocNavMeshQuery());
    if (!made->query_ || dtStatusFailed(made->query_->init(made->mesh_.get(), query_nodes))) {
        error = "initialising the Detour query failed";
        return nullptr;
    }
    // as_const selects Detour's public getTile; the non-const overload is private. The mesh has
    // one tile, at index 0.
    made->polygon_count_ = std::as_const(*made->mesh_).getTile(0)->header->polyCount;
    return made;
}

std::unique_ptr<NavMesh> NavMesh::from_data(std::span<const unsigned char> data,
                                            std::string& error) {
    // Detour reads the tile through the counts in its header: they must add up to its size.
    dtMeshHeader header;
    // The upper limit of 1 GiB keeps the size within the int that Detour takes.
    if (data.size() < sizeof(header) || data.size() > std::size_t{1} << 30) {
        error = "expected a navigation mesh, got " + std::to_string(data.size()) + " bytes";
        return nullptr;
    }
    // Copied out because the span may not be aligned for a header.
    std::memcpy(&header, data.data(), sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        error = "not a navigation mesh of this Detour version";
        return nullptr;
    }
    for (int count : {header.vertCount, header.polyCount, header.maxLinkCount,
                      header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                      header.bvNodeCount, header.offMeshConCount}) {
        // A negative count could cancel out a larger one in the sum below and still match the
        // size.
        if (count < 0 || count > 1 << 24) {
            error = "the navigation mesh's header holds a count of " + std::to_string(count);
            return nullptr;
        }
    }
    // Each part on a 4-byte boundary, as Detour lays them out.
    const auto part = [](std::size_t item, int count) {
        // Rounds up to a multiple of 4: 10 bytes take 12, while 8 stay 8.
        return (static_cast<long long>(item) * count + 3) & ~3ll;
    };
    const long long expected =
        ((static_cast<long long>(sizeof(dtMeshHeader)) + 3) & ~3ll) +
        part(sizeof(float) * 3, header.vertCount) + part(sizeof(dtPoly), header.polyCount) +
        part(sizeof(dtLink), header.maxLinkCount) +
        part(sizeof(dtPolyDetail), header.detailMeshCount) +
        part(sizeof(float) * 3, header.detailVertCount) + part(4, header.detailTriCount) +
        part(sizeof(dtBVNode), header.bvNodeCount) +
        part(sizeof(dtOffMeshConnection), header.offMeshConCount);
    // An exact match, so both truncated data and trailing bytes are refused.
    if (expected != static_cast<long long>(data.size())) {
        error = "the navigation mesh's counts do not add up to its " + std::to_string(data.size()) +
                " bytes";
        return nullptr;
    }
    // The mesh needs its own copy: it links polygons inside the tile's memory and later releases
    // it with dtFree, while the caller's bytes are read-only.
    TileData copy(
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM)));
    if (!copy) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(copy.get(), data.data(), data.size());
    return from_tile(std::move(copy), static_cast<int>(data.size()), error);
}

float NavMesh::agent_radius() const {
    return std::as_const(*mesh_).getTile(0)->header->walkableRadius;
}

// A view into the mesh's own tile, not a copy, so it must not be used after the mesh is gone.
std::span<const unsigned char> NavMesh::data() const {
    const dtMeshTile* tile = std::as_const(*mesh_).getTile(0);
    if (!tile || !tile->data) return {};
    return {tile->data, static_cast<std::size_t>(tile->dataSize)};
}

// Searches the same extents as find_path, so a point that finds the mesh here can also serve as an
// end of a path.
std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& point) const {
    return nearest_point(point, search_extents);
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& point,
                                                const glm::vec3& half_extents) const {
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    const dtStatus status =
        query_->findNearestPoly(&point.x, &half_extents.x, &filter, &ref, &nearest.x);
    // Detour reports success with a reference of 0 when no polygon lies within the extents.
    if (dtStatusFailed(status) || ref == 0) return std::nullopt;
    return nearest;
}

// Snaps both ends to the mesh, finds the polygons between them, then draws the shortest line
// through those. The corners are cleared first, so any result other than `found` leaves the path
// empty.
NavMesh::PathResult NavMesh::find_path(const glm::vec3& from, const glm::vec3& to,
                                       NavPath& path) const {
    path.corners.clear();
    const dtQueryFilter filter;
    dtPolyRef start_ref = 0;
    dtPolyRef end_ref = 0;
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    if (dtStatusFailed(
            query_->findNearestPoly(&from.x, &search_extents.x, &filter, &start_ref, &start.x)) ||
        dtStatusFailed(
            query_->findNearestPoly(&to.x, &search_extents.x, &filter, &end_ref, &end.x))) {
        return PathResult::query_failed;
    }
    if (start_ref == 0 || end_ref == 0) return PathResult::no_route;

    std::array<dtPolyRef, max_path_polygons> corridor{};
    int corridor_size = 0;
    if (dtStatusFailed(query_->findPath(start_ref, end_ref, &start.x, &end.x, &filter,
                                        corridor.data(), &corridor_size, max_path_polygons))) {
        return PathResult::query_failed;
    }
    // With the goal out of reach, findPath still succeeds and leads to the polygon closest to it.
    // Comparing the last polygon with end_ref tells such a partial route from a full one.
    if (corridor_size == 0 || corridor[static_cast<std::size_t>(corridor_size - 1)] != end_ref) {
        return PathResult::no_route;
    }
    std::array<float, 3 * max_path_corners> corners{};
    int corner_count = 0;
    // Pulls a taut line through the corridor and writes three floats per corner, beginning with
    // the snapped start. The null arguments decline the per-corner flags and polygons.
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, corridor.data(), corridor_size,
                                                corners.data(), nullptr, nullptr, &corner_count,
                                                max_path_corners)) ||
        corner_count == 0) {
        return PathResult::query_failed;
    }
    path.corners.reserve(static_cast<std::size_t>(corner_count));
    for (int i = 0; i < corner_count; ++i) {
        path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    }
    return PathResult::found;
}

}  // namespace lf
