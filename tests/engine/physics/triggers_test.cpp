// Trigger volumes: enter, stay and exit on both objects, once per physics step.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace lf::test {
namespace {

class TriggerTest : public PhysicsTest {
  protected:
    // A zone at the origin and a kinematic body well outside it, both recording.
    TriggerTest()
        : zone(box("Zone", {0, 0, 0}, {2, 2, 2}, true)),
          mover(box("Mover", {0, 0, -10}, {1, 1, 1})) {
        mover.add_component<Rigidbody>().is_kinematic = true;
        record(zone);
        record(mover);
    }

    void place(float z) { mover.transform().local_position = {0, 0, z}; }

    GameObject& zone;
    GameObject& mover;
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExitOnBothObjects) {
    steps(2);
    EXPECT_TRUE(events.empty());
    place(0.0f);
    steps(3);
    place(10.0f);
    steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Mover", "Mover enter Zone",  //
                                                "Zone stay Mover", "Mover stay Zone",    //
                                                "Zone stay Mover", "Mover stay Zone",    //
                                                "Zone exit Mover", "Mover exit Zone"}));
}

// Moves its object into the zone in its first physics step.
struct StepIntoZone : Behaviour {
    void fixed_update() override { transform().local_position = {0, 0, 0}; }
};

TEST_F(TriggerTest, TheTriggersOfAStepSeeWhatThatStepsFixedUpdateMoved) {
    mover.add_component<StepIntoZone>();
    steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Mover", "Mover enter Zone"}));
}

TEST_F(TriggerTest, TouchingTheEdgeCountsAndStayFollowsPhysicsStepsNotFrames) {
    place(1.45f);  // overlapping by a hair
    run_for(1.0);  // 50 physics steps in 60 frames
    EXPECT_EQ(std::count(events.begin(), events.end(), "Zone stay Mover"), 49);

    events.clear();
    world.set_time_scale(0.0f);
    run_frames(30);
    EXPECT_TRUE(events.empty());
    world.set_time_scale(1.0f);
    steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone stay Mover", "Mover stay Zone"}));
}

TEST_F(TriggerTest, ADisabledTriggerFiresNothingAndDisablingInsideEndsThePair) {
    auto& trigger = *zone.get_component<BoxCollider>();
    trigger.set_enabled(false);
    place(0.0f);
    steps(3);
    EXPECT_TRUE(events.empty());

    trigger.set_enabled(true);
    steps(1);
    ASSERT_EQ(events.size(), 2u);
    events.clear();
    trigger.set_enabled(false);  // at once, both sides still hear it leave
    EXPECT_EQ(events, (std::vector<std::string>{"Zone exit Mover", "Mover exit Zone"}));
    events.clear();
    steps(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, DeactivatingOrDestroyingTheMoverInsideSendsTheZoneAnExit) {
    place(0.0f);
    steps(1);
    events.clear();
    mover.set_active(false);  // the mover's own behaviours are inactive: only the zone hears it
    EXPECT_EQ(events, (std::vector<std::string>{"Zone exit Mover"}));

    mover.set_active(true);
    steps(1);
    events.clear();
    world.destroy(mover);
    run_frames(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Zone exit Mover"), 1);
}

TEST_F(TriggerTest, LevelGeometryNeverTriggersAndABodyLostMeansAnExit) {
    box("Floor", {0, -1.5f, 0}, {20, 1, 20});  // the zone rests on it: no body, no events
    place(0.0f);
    steps(1);
    events.clear();
    world.destroy(*mover.get_component<Rigidbody>());
    steps(1);  // removed at the end of this frame
    events.clear();
    steps(3);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone exit Mover", "Mover exit Zone"}));
}

TEST_F(TriggerTest, AHookThatDisablesTheZoneStopsItsOwnPairMidStep) {
    struct Closer : Behaviour {
        void on_trigger_enter(Collider& other) override {
            if (other.game_object().name() == "Mover")
                game_object().get_component<BoxCollider>()->set_enabled(false);
        }
    };
    zone.add_component<Closer>();
    place(0.0f);
    steps(2);
    // The zone heard the enter, the mover did not (the pair ended first), both heard the exit.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Zone enter Mover", "Zone exit Mover", "Mover exit Zone"}));
}

}  // namespace
}  // namespace lf::test
