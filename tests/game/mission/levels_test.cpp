// Every mission scene as a level the player can finish: its tables have the shape the mission
// code reads, each start marker (every level of the mission starts on one) walks to the bomb's
// volume on the navigation mesh, each soldier can reach its hiding points and the hostage its
// escape point, and the mesh is built once per scene however often the scene opens. From one
// mission to the next the guards see farther and fire faster and the walk to the bomb grows.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/navigation.h"
#include "game/mission/GameController.h"
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/shooter.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

const std::vector<std::string> mission_scenes = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",    "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new",
};

class LevelTest : public WorldTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // Fails the test, naming both ends, when there is no whole path.
    void expect_walk(const NavMesh& mesh, const glm::vec3& from, const glm::vec3& to,
                     const std::string& what) {
        NavPath path;
        EXPECT_EQ(mesh.find_path(from, to, path), NavMesh::PathResult::found)
            << GetParam() << ": " << what << " from (" << from.x << ", " << from.y << ", " << from.z
            << ") to (" << to.x << ", " << to.y << ", " << to.z << ")";
    }
};

TEST_P(LevelTest, EveryStartReachesTheBombAndEverySoldierItsHidingPoints) {
    open(GetParam());
    auto* mission = world.find_first<GameController>(true);
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->playerPosition.size(), 21u);
    ASSERT_EQ(mission->ref_totalEnemiesMetas.size(), 6u);
    const NavMesh* mesh = world.service<Navigation>().mesh();
    ASSERT_NE(mesh, nullptr);

    GameObject* zone = world.find_path("Bomb/BombZone");
    ASSERT_NE(zone, nullptr);
    const glm::vec3 bomb = zone->transform().position();
    for (std::size_t i = 0; i < mission->playerPosition.size(); ++i) {
        GameObject* marker = mission->playerPosition[i].get();
        ASSERT_NE(marker, nullptr) << "marker " << i;
        expect_walk(*mesh, marker->transform().position(), bomb, "marker " + std::to_string(i));
    }

    for (std::size_t row = 0; row < mission->ref_totalEnemiesMetas.size(); ++row) {
        const auto& meta = mission->ref_totalEnemiesMetas[row];
        ASSERT_TRUE(meta.ref_startingPOS.get() && meta.ref_HidingRoot.get()) << "row " << row;
        const auto& points = meta.ref_HidingRoot->children();
        EXPECT_GE(points.size(), 3u) << "row " << row;
        EXPECT_LE(points.size(), 5u) << "row " << row;
        for (const auto& point : points) {
            expect_walk(*mesh, meta.ref_startingPOS->transform().position(),
                        point->transform().position(),
                        "row " + std::to_string(row) + " to " + point->name());
        }
    }

    GameObject* hostage = world.find_path("Hostages/Hostage");
    GameObject* escape = world.find_path("Hostages/EscapePoint");
    ASSERT_TRUE(hostage && escape);
    expect_walk(*mesh, hostage->transform().position(), escape->transform().position(),
                "the hostage");
}

TEST_P(LevelTest, TheMeshIsBuiltOnceForTheScene) {
    open(GetParam());
    auto& navigation = world.service<Navigation>();
    ASSERT_NE(navigation.mesh(), nullptr);
    const int built = navigation.build_count();
    open(GetParam());
    ASSERT_NE(navigation.mesh(), nullptr);
    EXPECT_EQ(navigation.build_count(), built);
}

struct Difficulty {
    float view_range = 0.0f;  // the farthest-seeing guard's
    float fire_rate = 0.0f;   // the fastest guard's
    float walk = 0.0f;        // mean path length from a start marker to the bomb
};

TEST_F(WorldTest, EachMissionIsHarderThanTheOneBefore) {
    std::vector<Difficulty> missions;
    for (const auto& scene : mission_scenes) {
        open(scene);
        Difficulty d;
        for (auto* turret : world.find_all<shooter::AITurret>(true))
            d.view_range = std::max(d.view_range, turret->view_range);
        for (auto* gun : world.find_all<shooter::Shooter>(true))
            d.fire_rate = std::max(d.fire_rate, gun->fire_rate);
        const NavMesh* mesh = world.service<Navigation>().mesh();
        ASSERT_NE(mesh, nullptr) << scene;
        const glm::vec3 bomb = object("Bomb/BombZone").transform().position();
        const auto& markers = world.find_first<GameController>(true)->playerPosition;
        for (const auto& marker : markers) {
            NavPath path;
            ASSERT_EQ(mesh->find_path(marker->transform().position(), bomb, path),
                      NavMesh::PathResult::found)
                << scene;
            for (std::size_t i = 1; i < path.corners.size(); ++i)
                d.walk += glm::distance(path.corners[i - 1], path.corners[i]);
        }
        d.walk /= static_cast<float>(markers.size());
        missions.push_back(d);
    }
    for (std::size_t i = 1; i < missions.size(); ++i) {
        EXPECT_GT(missions[i].view_range, missions[i - 1].view_range) << mission_scenes[i];
        EXPECT_GT(missions[i].fire_rate, missions[i - 1].fire_rate) << mission_scenes[i];
        EXPECT_GT(missions[i].walk, missions[i - 1].walk) << mission_scenes[i];
    }
}

INSTANTIATE_TEST_SUITE_P(MissionScenes, LevelTest, ::testing::ValuesIn(mission_scenes),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace lf::test
