// World services, the scene-opened hook and the overlay pass.
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// The world builds the service itself and passes itself to this constructor, which lets the test
// check which world it was made for.
struct Counter : WorldService {
    explicit Counter(World& w) : world(&w) {}
    World* world;
    int steps = 0;
};

class Overlay : public Behaviour {
  public:
    int drawn = 0;
    void on_overlay() override { ++drawn; }
};

class ServicesTest : public WorldTest {};

// find_service only looks and gives null until the service exists; service creates it on the first
// call. Equal addresses show that later calls return that same instance.
TEST_F(ServicesTest, AServiceIsMadeOnceOnFirstUseAndFoundAfterwards) {
    EXPECT_EQ(world.find_service<Counter>(), nullptr);
    Counter& first = world.service<Counter>();
    EXPECT_EQ(first.world, &world);
    EXPECT_EQ(&world.service<Counter>(), &first);
    EXPECT_EQ(world.find_service<Counter>(), &first);
}

TEST_F(ServicesTest, SceneOpenedHooksSeeEachSwitchedScene) {
    std::vector<std::string> opened;
    // Each view is copied into a string of its own, so it needs to be valid only during the call.
    // Both kinds of switch must reach the hook: the immediate open and the load at the end of a
    // frame.
    world.add_scene_opened([&](std::string_view name) { opened.emplace_back(name); });
    open("test/core_First");
    world.load_scene("test/core_Second");
    run_frames(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"test/core_First", "test/core_Second"}));
}

TEST_F(ServicesTest, TheOverlayPassReachesStartedActiveAndEnabledBehavioursOnly) {
    Overlay& shown = world.create_object("Shown").add_component<Overlay>();
    Overlay& hidden = world.create_object("Hidden").add_component<Overlay>();
    hidden.game_object().set_active(false);
    // A behaviour has to be started before the overlay pass reaches it, so one frame comes first.
    // The pass is a separate call, and exactly one draw is expected over both.
    run_frames(1);
    world.run_overlay();
    EXPECT_EQ(shown.drawn, 1);
    EXPECT_EQ(hidden.drawn, 0);
}

}  // namespace
}  // namespace lf::test
