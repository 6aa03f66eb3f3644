/*
 * Opens each scene in a world of its own and lets that world's Navigation service say whether the
 * baked mesh is current. Both entry points share this path: one returns a single scene's problem
 * as text and writes nothing, the other goes through a list of scenes and writes, removes or
 * reports files. A scene that fails is counted and the loop moves on, so one run shows the trouble
 * in every scene.
 */
#include "app/bake_command.h"

#include <ostream>
#include <system_error>

#include "app/session.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"

namespace lf {

namespace {

struct Opened {
    std::unique_ptr<World> world;
    std::vector<std::string> errors;
};

// Exceptions become error lines, so callers need only test `errors`. When it is empty the world is
// set and the scene is open; after a failure `world` may be null or hold a scene that did not
// open.
Opened open_fresh(const std::filesystem::path& assets, const std::string& scene) {
    Opened opened;
    try {
        opened.world = make_world({.assets = assets});
        if (!opened.world->open_scene(scene, &opened.errors) && opened.errors.empty())
            opened.errors.push_back("scene " + scene + " does not open");
    } catch (const std::exception& e) {
        opened.errors.push_back(e.what());
    }
    return opened;
}

// `none` is left out on purpose: run_bake handles it separately, by removing a leftover file.
bool needs_baking(BakedState state) {
    return state == BakedState::missing || state == BakedState::stale ||
           state == BakedState::unreadable;
}

// The path for messages only; reading and writing use Navigation's baked_file(). The last five
// characters are cut unchecked, so scene_file() has to end in ".json": "assets/scenes/a.json"
// gives "assets/scenes/a.navmesh".
std::string shown_file(const AssetLibrary& listing, const std::string& scene) {
    std::string file = listing.scene_file(scene);
    return file.substr(0, file.size() - std::string(".json").size()) + ".navmesh";
}

}  // namespace

std::optional<std::string> baked_mesh_problem(const std::filesystem::path& assets,
                                              const std::string& scene,
                                              std::vector<std::string>& open_errors) {
    Opened opened = open_fresh(assets, scene);
    if (!opened.errors.empty()) {
        open_errors = std::move(opened.errors);
        return std::nullopt;
    }
    Navigation& nav = opened.world->service<Navigation>();
    // A mesh that does not build is no problem here, matching run_bake, which does not count it as
    // a failure either.
    if (!needs_baking(nav.baked_state()) || !nav.shared_mesh()) return std::nullopt;
    const AssetLibrary listing(assets);
    return baked_problem(shown_file(listing, scene), nav.baked_state(), nav.baked_reason());
}

int run_bake(const std::filesystem::path& assets, const std::vector<std::string>& scenes,
             bool check_only, std::ostream& out) {
    const AssetLibrary listing(assets);
    std::vector<std::string> names = scenes.empty() ? listing.scene_names() : scenes;
    int failures = 0;
    int out_of_date = 0;
    for (const std::string& scene : names) {
        const std::string shown = shown_file(listing, scene);
        Opened opened = open_fresh(assets, scene);
        if (!opened.errors.empty()) {
            for (const auto& e : opened.errors) out << e << "\n";
            ++failures;
            continue;
        }
        Navigation& nav = opened.world->service<Navigation>();
        const std::filesystem::path file = nav.baked_file();
        const BakedState state = nav.baked_state();
        if (state == BakedState::none) {
            // Nothing to walk on: a file left from older geometry goes.
            std::error_code ec;
            // With an error code, remove() does not throw, and it returns true only when a file
            // was deleted, so the message is not printed for a scene that had none.
            if (!check_only && !file.empty() && std::filesystem::remove(file, ec))
                out << "removed " << shown << ": the scene has nothing to walk on\n";
            continue;
        }
        if (!needs_baking(state)) continue;
        const auto mesh = nav.shared_mesh();
        if (!mesh) {
            // The game builds it, fails and logs why each time; a file would change nothing.
            out << shown << ": nothing to bake, the scene's navigation mesh does not build\n";
            continue;
        }
        // This comes before the write, so a check leaves the files untouched.
        if (check_only) {
            out << baked_problem(shown, state, nav.baked_reason()) << "\n";
            ++out_of_date;
            continue;
        }
        std::string error;
        if (!write_baked_nav_mesh(file, nav.mesh_key(), *mesh, error)) {
            out << error << "\n";
            ++failures;
        } else {
            out << "baked " << shown << " (" << mesh->polygon_count() << " polygons)\n";
        }
    }
    // Only check_only raises this count, so a baking run does not print the advice.
    if (out_of_date > 0) {
        out << out_of_date
            << (out_of_date == 1 ? " baked navigation mesh is" : " baked navigation meshes are")
            << " not current: run `lastfuse bake` (./dev bake) and commit the files\n";
    }
    return failures == 0 && out_of_date == 0 ? 0 : 1;
}

}  // namespace lf
