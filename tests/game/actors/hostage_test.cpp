/*
 * Checks a HostageAI that waits scared until the player comes near, then runs to an escape point
 * and is removed after a delay. The fixture builds a small scene by hand: a player root with a
 * camera child, a mission that names the camera, the hostage at the origin and its escape point.
 * Tests move the player along x, step the world and read canAlert, the animator state and the nav
 * agent.
 */
#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/actors/HostageAI.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class HostageTest : public WorldTest {
  protected:
    HostageTest() {
        open("test/actors_Field");
        // The mission's player field names a part of the player; distances are to its root.
        GameObject& root = world.create_object("PlayerController");
        GameObject& camera = world.create_object("Camera", &root);
        // The offset makes a wrong measurement visible: with the root at x = -5.99 the camera is
        // about 8.4 units from the hostage, beyond the trigger of 6, so measuring to the camera
        // would never alert it.
        camera.transform().local_position = {0.0f, 5.0f, 3.0f};
        world.create_object("Mission").add_component<GameController>().player = camera;
        player = &root;

        GameObject& body = world.create_object("Hostage");
        body.add_component<NavMeshAgent>();
        // Problems with the controller are gathered in errors, which the first test asserts to be
        // empty.
        body.add_component<Animator>().set_controller(
            world.service<AnimatorLibrary>().find("Hostage", errors));
        hostage = &body.add_component<HostageAI>();
        hostage->distanceTrigger = 6.0f;
        hostage->destroyTime = 6.0f;
        escape = &world.create_object("Escape");
        escape->transform().set_position({20.0f, 0.0f, 0.0f});
        hostage->ref_dest = *escape;
    }

    // The hostage stands at the origin, so until it runs the distance is simply the absolute value
    // of x.
    void player_at(float x) { player->transform().set_position({x, 0.0f, 0.0f}); }
    NavMeshAgent& agent() { return *hostage->game_object().get_component<NavMeshAgent>(); }
    std::string_view state() {
        return hostage->game_object().get_component<Animator>()->current_state_name();
    }

    std::vector<std::string> errors;
    GameObject* player = nullptr;
    GameObject* escape = nullptr;
    HostageAI* hostage = nullptr;
};

// The comparison is strict: 6.0 leaves it scared for 5 s, while 5.99 alerts it within two frames.
TEST_F(HostageTest, ThePlayerAtExactlyTheTriggerDistanceDoesNotAlertIt) {
    ASSERT_TRUE(errors.empty());
    player_at(-6.0f);
    run_for(5.0);
    EXPECT_FALSE(hostage->canAlert);
    EXPECT_EQ(state(), "Scared");
    EXPECT_FALSE(agent().has_path());
    player_at(-5.99f);
    run_frames(2);
    EXPECT_TRUE(hostage->canAlert);
    EXPECT_EQ(state(), "Run");
    EXPECT_TRUE(agent().has_path());
}

TEST_F(HostageTest, RunsToItsEscapePointAndGoesDestroyTimeAfterTheAlert) {
    // Keeps the removal observable, since the hostage pointer must not be used once the body is
    // gone.
    const Ref<GameObject> body(hostage->game_object());
    player_at(-3.0f);
    run_frames(1);
    ASSERT_TRUE(hostage->canAlert);
    const double alerted = world.time();
    // Later approaches change nothing: the removal stays 6 s after the first alert.
    player_at(10.0f);
    run_frames(1);
    player_at(-3.0f);
    while (world.time() + 1e-9 < alerted + 6.0) {
        ASSERT_TRUE(body.alive()) << world.time() - alerted;
        run_frames(1);
    }
    run_frames(1);
    EXPECT_FALSE(body.alive());
}

TEST_F(HostageTest, FollowsAMovingEscapePoint) {
    player_at(-3.0f);
    run_for(1.0);
    const float before = glm::distance(agent().destination(), escape->transform().position());
    EXPECT_LT(before, 0.5f);
    escape->transform().set_position({0.0f, 0.0f, 20.0f});
    // One frame is enough, so the destination has to be renewed while running and not just set at
    // the alert.
    run_frames(1);
    EXPECT_LT(glm::distance(agent().destination(), glm::vec3(0.0f, 0.0f, 20.0f)), 0.5f);
    const glm::vec3 from = hostage->transform().position();
    run_for(1.0);
    EXPECT_GT(hostage->transform().position().z, from.z + 1.0f);
}

TEST_F(HostageTest, AnUnreachableEscapePointStillEndsWithItsRemoval) {
    escape->transform().set_position({500.0f, 40.0f, 500.0f});
    const Ref<GameObject> body(hostage->game_object());
    player_at(-3.0f);
    run_frames(1);
    // Stops just short of the 6 s delay; the further 0.2 s below crosses it. The hostage has not
    // moved, so removal doesn't depend on arriving.
    run_for(5.9);
    EXPECT_TRUE(body.alive());
    EXPECT_LT(glm::length(hostage->transform().position()), 1e-3f);
    run_for(0.2);
    EXPECT_FALSE(body.alive());
}

TEST_F(HostageTest, WithoutAMissionControllerNothingAlertsIt) {
    // The player comes within 1 unit, well inside the trigger, so it is the cleared mission
    // reference that keeps the hostage calm.
    Game_Controller::Instance().ref_gameController.reset();
    player_at(-1.0f);
    run_for(2.0);
    EXPECT_FALSE(hostage->canAlert);
}

}  // namespace
}  // namespace lf::test
