// Baked navigation meshes: `lastfuse bake` writes each scene's mesh beside it, scenes open on
// it, `lastfuse check` and `bake --check` report one that is missing, stale or damaged, and
// such a scene still builds its mesh, saying so in the log.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/navigation/navigation.h"
#include "tests/engine/scene/temp_assets.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Paths here come from the test itself (the build folder, the temp folder): no quotes in them.
Outcome lastfuse(const std::string& arguments) {
    Outcome outcome;
    FILE* pipe =
        ::popen((std::string("'") + LASTFUSE_BINARY + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    for (int c; (c = std::fgetc(pipe)) != EOF;) outcome.output += static_cast<char>(c);
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A floor with a wall across it, open at the north end.
std::string yard(float wall_x) {
    return R"({ "objects": [
        { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "fields": { "size": [30, 1, 30] } } ] },
        { "name": "Wall", "transform": { "position": [)" +
           std::to_string(wall_x) + R"(, 1.5, -3] },
          "components": [ { "type": "BoxCollider", "fields": { "size": [1, 3, 24] } } ] } ] })";
}

struct Opened {
    std::unique_ptr<World> world;
    Navigation* nav = nullptr;
};

Opened open(const fs::path& assets, const std::string& scene) {
    Opened opened{make_world({.assets = assets}), nullptr};
    EXPECT_TRUE(opened.world->open_scene(scene));
    opened.nav = &opened.world->service<Navigation>();
    return opened;
}

std::vector<glm::vec3> route(Navigation& nav) {
    NavPath path;
    EXPECT_EQ(nav.mesh()->find_path({-8, 0, -8}, {8, 0, -8}, path), NavMesh::PathResult::found);
    return path.corners;
}

TEST(BakeCommand, AMissingOrStaleMeshIsBuiltReportedAndBakedAgain) {
    TempAssets assets;
    assets.scene("Yard", yard(0.0f));
    const std::string folder = "--assets '" + assets.root().string() + "'";
    const fs::path file = assets.root() / "scenes" / "Yard.navmesh";

    Opened first = open(assets.root(), "Yard");
    EXPECT_EQ(first.nav->baked_state(), BakedState::missing);
    EXPECT_EQ(first.nav->build_count(), 1);
    EXPECT_TRUE(first.world->log().contains(
        "Navigation: scene \"Yard\": no baked navigation mesh " + file.string() +
        "; building the mesh (lastfuse bake keeps it beside the scene)"));
    const std::vector<glm::vec3> built_route = route(*first.nav);

    Outcome checked = lastfuse("bake --check " + folder);
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(has(checked.output, "no baked navigation mesh assets/scenes/Yard.navmesh\n"))
        << checked.output;
    EXPECT_TRUE(has(checked.output, "run `lastfuse bake`")) << checked.output;

    Outcome baked = lastfuse("bake " + folder);
    EXPECT_EQ(baked.status, 0) << baked.output;
    EXPECT_TRUE(has(baked.output, "baked assets/scenes/Yard.navmesh")) << baked.output;
    EXPECT_EQ(lastfuse("bake --check " + folder).status, 0);
    EXPECT_EQ(lastfuse("check " + folder).status, 0);

    // Loaded, not built, and it walks the same way round the wall.
    Opened loaded = open(assets.root(), "Yard");
    EXPECT_EQ(loaded.nav->baked_state(), BakedState::current);
    EXPECT_EQ(loaded.nav->build_count(), 0);
    EXPECT_EQ(route(*loaded.nav), built_route);

    // The wall moves: the file no longer fits the scene.
    assets.scene("Yard", yard(2.0f));
    Opened moved = open(assets.root(), "Yard");
    EXPECT_EQ(moved.nav->baked_state(), BakedState::stale);
    EXPECT_EQ(moved.nav->build_count(), 1);
    checked = lastfuse("check " + folder);
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(has(checked.output,
                    "assets/scenes/Yard.json: $: expected a current navigation mesh beside it, "
                    "found the baked navigation mesh assets/scenes/Yard.navmesh was made for "
                    "other geometry or agent settings than the scene's; run `lastfuse bake`"))
        << checked.output;
    EXPECT_EQ(lastfuse("bake " + folder).status, 0);
    EXPECT_EQ(open(assets.root(), "Yard").nav->baked_state(), BakedState::current);

    // A scene left with nothing to walk on keeps no file.
    assets.scene("Yard", R"({ "objects": [ { "name": "Empty" } ] })");
    baked = lastfuse("bake " + folder);
    EXPECT_EQ(baked.status, 0);
    EXPECT_TRUE(has(baked.output, "removed assets/scenes/Yard.navmesh")) << baked.output;
    EXPECT_FALSE(fs::exists(file));
}

TEST(BakeCommand, ADamagedFileIsReportedAndTheMeshBuilt) {
    TempAssets assets;
    assets.scene("Yard", yard(0.0f));
    const fs::path file = assets.root() / "scenes" / "Yard.navmesh";
    ASSERT_EQ(lastfuse("bake --assets '" + assets.root().string() + "'").status, 0);
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), 200u);

    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
    std::string version = good;
    version[8] = 9;
    const Case cases[] = {
        {"a changed byte", flipped, "its mesh is damaged (the checksum does not match)"},
        {"cut short", good.substr(0, good.size() - 100), "bytes its header says"},
        {"another format", version, "baked in format 9, this game reads 1"},
        {"not a mesh at all", "hello", "not a baked navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        Opened opened = open(assets.root(), "Yard");
        EXPECT_EQ(opened.nav->baked_state(), BakedState::unreadable);
        EXPECT_TRUE(has(opened.nav->baked_reason(), c.says)) << opened.nav->baked_reason();
        EXPECT_EQ(opened.nav->build_count(), 1);
        EXPECT_NE(opened.nav->mesh(), nullptr);
        EXPECT_EQ(lastfuse("bake --check --assets '" + assets.root().string() + "'").status, 1);
    }
}

// The game opens a mission from the menu, in a world that lived through it, with any seed: the
// baked file must fit all of these, or every player would wait for the build.
TEST(BakeCommand, ShippedMissionsOpenOnTheirBakedMeshFromTheMenuAndWithAnySeed) {
    for (int mission = 1; mission <= 7; ++mission) {
        const std::string scene = mission <= 3
                                      ? "GamePlayRegion0" + std::to_string(mission)
                                      : "GamePlayRegion0" + std::to_string(mission) + "new";
        SCOPED_TRACE(scene);
        for (std::uint64_t seed : {1u, 977u}) {
            auto world = make_world({.seed = seed});
            ASSERT_TRUE(world->open_scene("Main_MenuS"));
            world->step(1.0 / 60.0);
            ASSERT_TRUE(world->open_scene(scene));
            const Navigation& nav = world->service<Navigation>();
            EXPECT_EQ(nav.baked_state(), BakedState::current);
            EXPECT_EQ(nav.build_count(), 0);
        }
    }
}

}  // namespace
}  // namespace lf::test
