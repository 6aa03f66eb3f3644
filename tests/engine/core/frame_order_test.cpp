// The order of one frame's phases: update, routines, scheduled calls, destruction, scene switch.
#include <gtest/gtest.h>

#include "engine/scene/register.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Shared by the behaviours, the routine and the scene callback, which have no common object to
// write to. It outlives a single test, so the fixture clears it on construction.
std::vector<std::string> phases;

class Stepper : public Behaviour {
  public:
    std::string label;
    void update() override { phases.push_back(label + ".update"); }
    void on_destroy() override { phases.push_back(label + ".destroy"); }
    void Call() { phases.push_back(label + ".call"); }
    template <class V>
    static void operations(V& v) {
        // invoke() needs the method published here.
        v.op("Call", &Stepper::Call);
    }
};

// The label is taken by value, so the coroutine keeps its own copy across the wait. A reference
// could outlive the caller's string.
Routine after_next_frame(std::string label) {
    co_await next_frame();
    phases.push_back(label + ".routine");
}

class FrameOrderTest : public WorldTest {
  protected:
    FrameOrderTest() { phases.clear(); }

    Stepper& stepper(const char* label) {
        Stepper& s = world.create_object(label).add_component<Stepper>();
        s.label = label;
        return s;
    }
};

// Every phase gets work before one single frame runs. b still updates, since its destruction comes
// later in that frame, and a is destroyed only by the scene switch, before the new scene is
// announced.
TEST_F(FrameOrderTest, UpdateThenRoutinesThenCallsThenDestroysThenTheSceneSwitch) {
    world.add_scene_opened(
        [](std::string_view name) { phases.push_back("scene " + std::string(name)); });
    Stepper& a = stepper("a");
    Stepper& b = stepper("b");
    // Gets the first frame of both behaviours out of the way before the measured one.
    run_frames(1);
    a.start_routine(after_next_frame("a"));
    a.invoke(&Stepper::Call, 0.0);
    world.destroy(b.game_object());
    world.load_scene("test/core_First");
    phases.clear();

    run_frames(1);
    EXPECT_EQ(phases,
              (std::vector<std::string>{"a.update", "b.update", "a.routine", "a.call", "b.destroy",
                                        "a.destroy", "scene test/core_First"}));
}

}  // namespace
}  // namespace lf::test
