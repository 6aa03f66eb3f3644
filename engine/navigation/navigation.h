// Navigation: the world's navigation back end. It makes the mesh of each opened scene from the
// static colliders (enabled, not triggers, on active objects with no Rigidbody or
// CharacterController on them or above them) and keeps one mesh per scene file and geometry, so
// that re-opening a scene does not make it again. The mesh is made for the largest agent seen.
// A scene's mesh is loaded from the file baked beside it (baked_nav_mesh.h) when that was made
// for the same geometry and agent settings; otherwise it is built, with a log line saying why.
// Every agent of the scene walks in one crowd (crowd.h), moved once a frame just before the
// behaviours update.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/navigation/baked_nav_mesh.h"
#include "engine/navigation/crowd.h"
#include "engine/navigation/nav_mesh.h"

namespace lf {

// Built meshes by scene and geometry (a failed build kept as null, so it is not retried). Each
// world has its own; worlds made one after another for the same scenes (the autoplay's runs)
// may share one, as the meshes never change once built.
using NavMeshCache = std::map<std::string, std::shared_ptr<const NavMesh>>;

class Navigation final : public WorldService {
  public:
    explicit Navigation(World& world);

    // The running scene's mesh (built on first need if the scene opened before this service
    // existed); null when it has nothing walkable or its build failed, which is logged once.
    const NavMesh* mesh();
    // Collects the colliders again and builds now, replacing the kept mesh of this scene: for
    // tools, and for levels assembled in code. False when the build failed.
    bool rebuild();

    // Takes meshes from, and keeps new ones in, `cache` from now on.
    void share_cache(std::shared_ptr<NavMeshCache> cache);

    // Looks for baked meshes as FOLDER/SCENE.navmesh from the next mesh on.
    void set_baked_folder(std::filesystem::path folder) { baked_folder_ = std::move(folder); }
    // The running scene's baked mesh file; empty without a folder or for a level made in code.
    std::filesystem::path baked_file() const;
    // What the last mesh not taken from the cache found of its baked file, and why it was not
    // used (baked_problem()).
    BakedState baked_state() const { return baked_state_; }
    const std::string& baked_reason() const { return baked_reason_; }
    // The key of the running scene's mesh: its static geometry and the agent settings, as
    // baked files keep it.
    std::uint64_t mesh_key() const { return key_; }
    // The running scene's mesh, to keep (null as mesh() is).
    std::shared_ptr<const NavMesh> shared_mesh();

    // How many meshes have been built (cache hits do not count).
    int build_count() const { return build_count_; }
    // Changes whenever mesh() starts answering with a different mesh; agents re-plan on it.
    std::uint64_t generation() const { return generation_; }

    const NavMeshSettings& settings() const { return settings_; }
    // Takes effect at the next build (the settings are part of the cache key).
    void set_settings(const NavMeshSettings& settings);
    // An agent of this size walks here: a larger one than the mesh was built for makes it
    // build again for that size.
    void fit_agent(float radius, float height);

    // The crowd of the current mesh; null without a mesh. It is made anew whenever the mesh
    // changes (see generation()), and agents join it again.
    Crowd* crowd();

    // The static colliders of the running world as solid boxes, in hierarchy order.
    std::vector<NavBox> collect_static_boxes() const;

  private:
    void refresh(bool force_build);
    std::shared_ptr<const NavMesh> load_baked();
    std::shared_ptr<const NavMesh> build(const std::vector<NavBox>& boxes);
    void move_crowd();
    std::uint64_t geometry_key(const std::vector<NavBox>& boxes) const;

    World& world_;
    NavMeshSettings settings_;
    // Scene name + geometry hash -> mesh.
    std::shared_ptr<NavMeshCache> cache_ = std::make_shared<NavMeshCache>();
    std::shared_ptr<const NavMesh> current_;
    std::uint64_t key_ = 0;
    std::filesystem::path baked_folder_;
    BakedState baked_state_ = BakedState::none;
    std::string baked_reason_;
    std::unique_ptr<Crowd> crowd_;
    std::uint64_t crowd_generation_ = 0;
    bool stale_ = true;
    int build_count_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace lf
