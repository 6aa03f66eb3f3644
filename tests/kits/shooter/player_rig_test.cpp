/*
 * Builds the player rig above a floor and checks it in two ways: by how it is put together, and by
 * letting it fall and walk under simulated key input. The fixture's constructor makes the floor
 * and the rig, so each test starts with the player in the air. The walking test depends on that
 * order, as it first waits for the landing and only then turns the rig and presses a key.
 */
#include "kits/shooter/player_rig.h"

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

class PlayerRigTest : public test::WorldTest {
  protected:
    PlayerRigTest() {
        GameObject& floor = world.create_object("Floor");
        floor.transform().set_position({0.0f, -0.5f, 0.0f});
        // One unit thick and centred at -0.5, so the floor's top is at y = 0.
        floor.add_component<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        rig = &build_player_rig(world);
        rig->transform().set_position({0.0f, 3.0f, 0.0f});
    }
    GameObject* rig = nullptr;
};

TEST_F(PlayerRigTest, ThePlayerWithAWiderTriggerOnTheLocalPlayersLayer) {
    const PlayerRigSettings defaults;
    EXPECT_EQ(world.find(player_name), rig);
    GameObject* trigger = rig->find_child("Trigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->layer(), defaults.local_player_layer);
    auto* capsule = trigger->get_component<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->is_trigger);
    // The trigger has to enclose the controller's own capsule, so both radius and height must be
    // strictly larger.
    EXPECT_GT(capsule->radius, rig->get_component<CharacterController>()->radius);
    EXPECT_GT(capsule->height, rig->get_component<CharacterController>()->height);
    ASSERT_NE(rig->get_component<DamageHandler>(), nullptr);
    EXPECT_EQ(rig->get_component<DamageHandler>()->max_health, defaults.max_health);
}

TEST_F(PlayerRigTest, FallsToTheFloorThenWalksWhereItFaces) {
    run_for(2.0);
    EXPECT_NEAR(rig->transform().position().y, 1.0f, 0.1f);  // standing: half its height up

    // A yaw of 90 degrees turns forward from +z to +x, so the walk should change x and leave z
    // alone.
    rig->transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // facing +x
    Input& input = world.service<Input>();
    input.press(Key::w);
    run_for(1.0);
    input.release(Key::w);
    run_frames(1);
    const glm::vec3 at = rig->transform().position();
    // One second of walking covers about 5 units; the tolerance leaves room for getting up to
    // speed and for the frame after the release.
    EXPECT_NEAR(at.x, 5.0f, 0.3f);
    EXPECT_NEAR(at.z, 0.0f, 0.05f);
    EXPECT_NEAR(at.y, 1.0f, 0.1f);
}

}  // namespace
}  // namespace lf::shooter
