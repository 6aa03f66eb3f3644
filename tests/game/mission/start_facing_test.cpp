// Every level of every mission opens with the player looking over open ground the way to go,
// never at a wall or a crate an arm's length away, nor with a ledge across the walk ahead.
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

constexpr const char* scenes[] = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new"};

class StartFacing : public MissionTest, public ::testing::WithParamInterface<int> {
  protected:
    // How far a line from `from` runs before the level's own geometry stops it (soldiers, the
    // player's own capsule and trigger volumes let it through).
    float open_along(const glm::vec3& from, const glm::vec3& direction, float far = 200.0f) {
        for (const RaycastHit& hit : world.service<Physics>().raycast_all(
                 from, direction, far, LayerMask::default_raycast(), QueryTriggers::ignore)) {
            const GameObject* o = &hit.collider->game_object();
            while (o->parent()) o = o->parent();
            if (o->name() == "PlayerController" || o->name().ends_with("(Clone)")) continue;
            return hit.distance;
        }
        return far;
    }
    // How far the eye sees straight ahead.
    float open_ahead() {
        const Transform& eye = world.find("Camera")->transform();
        return open_along(eye.position(), eye.forward());
    }
    // How far the player walks straight ahead before something higher than a step (a ledge,
    // sandbags) stops the walk: the same line at knee height over the ground under the eye.
    float walk_ahead() {
        const Transform& eye = world.find("Camera")->transform();
        const float ground = open_along(eye.position(), {0, -1, 0}, 10.0f);
        const glm::vec3 knee = eye.position() - glm::vec3(0.0f, ground - 0.45f, 0.0f);
        glm::vec3 ahead = eye.forward();
        ahead.y = 0.0f;
        return open_along(knee, glm::normalize(ahead));
    }
};

TEST_P(StartFacing, EveryLevelLooksOverOpenGroundTowardsTheBomb) {
    const int mission = GetParam();
    for (int level = 1; level <= 25; ++level) {
        SCOPED_TRACE("mission " + std::to_string(mission) + " level " + std::to_string(level));
        Game_Controller::Instance().selected_Mission = mission;
        Game_Controller::Instance().selected_Level = level;
        world.set_time_scale(1.0f);
        open(scenes[mission - 1]);
        run_frames(1);
        ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
        run_frames(1);
        EXPECT_GE(open_ahead(), 20.0f);
        // The headings were worked out from the markers, a hand's width from the eye.
        EXPECT_GE(walk_ahead(), 19.5f) << "walking straight on";
        // Level, and within a right angle of the bomb.
        const glm::vec3 ahead = world.find("Camera")->transform().forward();
        EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
        glm::vec3 to_bomb = object("Bomb").transform().position() -
                            object("PlayerController").transform().position();
        to_bomb.y = 0.0f;
        EXPECT_GT(glm::dot(glm::normalize(to_bomb), ahead), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, StartFacing, ::testing::Range(1, 8),
                         [](const auto& info) { return "mission" + std::to_string(info.param); });

}  // namespace
}  // namespace lf::test
