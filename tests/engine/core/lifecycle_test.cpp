// Lifecycle: which hooks a behaviour gets, when, and in which order across behaviours.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/asset_library.h"
#include "engine/scene/register.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public ProbeTest {};

// The object is made inactive before the probe is added, as a probe on an active object would wake
// at once. The third argument of probe() makes it note its updates.
TEST_F(LifecycleTest, FirstActivationWakesThenEnablesAndStartComesBeforeTheFirstUpdate) {
    GameObject& object = world.create_object("Object");
    object.set_active(false);
    Probe& p = probe(object, "p", true);
    EXPECT_EQ(take(), Lines{});  // nothing while inactive, not even awake

    object.set_active(true);
    EXPECT_EQ(take(), (Lines{"p.awake", "p.on_enable"}));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"p.start", "p.update"}));
    run_frames(2);
    EXPECT_EQ(take(), (Lines{"p.update", "p.update"}));
    EXPECT_EQ(p.updates, 3);
}

TEST_F(LifecycleTest, CreatedOnAnActiveObjectWakesAtOnce) {
    GameObject& object = world.create_object("Object");
    probe(object, "p");
    EXPECT_EQ(take(), (Lines{"p.awake", "p.on_enable"}));
}

TEST_F(LifecycleTest, EveryStartOfAFrameRunsBeforeAnyUpdateOrPhysicsStep) {
    probe(world.create_object("A"), "a", true).note_fixed_updates = true;
    probe(world.create_object("B"), "b", true).note_fixed_updates = true;
    take();
    // The frame is exactly as long as one physics step, so one fixed_update falls into it. Both
    // starts come first, even though b's start then runs before a's first step.
    world.step(World::fixed_step);  // one physics step in this frame
    EXPECT_EQ(take(), (Lines{"a.start", "b.start", "a.fixed_update", "b.fixed_update", "a.update",
                             "b.update"}));
}

TEST_F(LifecycleTest, AwakeRunsForADisabledBehaviourButOnEnableAndStartWaitForEnabling) {
    GameObject& object = world.create_object("Object");
    object.set_active(false);
    Probe& p = probe(object, "p", true);
    // Disabled before the object is ever active, so that activation has only awake to run. The
    // other hooks wait until the behaviour is enabled.
    p.set_enabled(false);
    object.set_active(true);
    EXPECT_EQ(take(), (Lines{"p.awake"}));
    run_frames(3);
    EXPECT_EQ(take(), Lines{});
    EXPECT_FALSE(p.is_active_and_enabled());

    p.set_enabled(true);
    EXPECT_EQ(take(), (Lines{"p.on_enable"}));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"p.start", "p.update"}));
}

// Here on_enable has already run when the probe is disabled, but start has not. It stays owed and
// runs in the first frame after enabling, just once.
TEST_F(LifecycleTest, DisabledBeforeItsFirstFrameItDoesNotStartUntilEnabledAgain) {
    Probe& p = probe(world.create_object("Object"), "p");
    p.set_enabled(false);
    run_frames(2);
    EXPECT_EQ(take(), (Lines{"p.awake", "p.on_enable", "p.on_disable"}));
    p.set_enabled(true);
    run_frames(2);
    EXPECT_EQ(take(), (Lines{"p.on_enable", "p.start"}));
    // Just the two frames after enabling; the two disabled frames add nothing.
    EXPECT_EQ(p.updates, 2);
}

// A behaviour is active only if its own object and all parents are, and a hook runs only when that
// result changes. The counter shows updates here because this probe does not note them.
TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutWakingOrStartingAgain) {
    GameObject& parent = world.create_object("Parent");
    GameObject& child = world.create_object("Child", &parent);
    Probe& p = probe(child, "p");
    run_frames(1);
    take();

    parent.set_active(false);
    EXPECT_EQ(take(), (Lines{"p.on_disable"}));
    run_frames(2);
    EXPECT_EQ(p.updates, 1);
    child.set_active(false);  // already inactive through the parent: no second on_disable
    // The child has its own inactive flag by now, so bringing back the parent changes nothing for
    // it and no hook runs.
    parent.set_active(true);
    EXPECT_EQ(take(), Lines{});
    child.set_active(true);
    EXPECT_EQ(take(), (Lines{"p.on_enable"}));
    run_frames(1);
    // Updates are not noted, so an empty journal means that start did not run a second time.
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(p.updates, 2);
}

// Asleep was never active, so it never woke and leaves without any hook. Only the object that was
// awake gets on_disable and on_destroy.
TEST_F(LifecycleTest, OnDestroyOnlyForBehavioursThatWereAwake) {
    GameObject& asleep = world.create_object("Asleep");
    asleep.set_active(false);
    probe(asleep, "asleep");
    probe(world.create_object("Awake"), "awake");
    run_frames(1);
    take();
    world.destroy(asleep);
    world.destroy(*world.find("Awake"));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"awake.on_disable", "awake.on_destroy"}));
}

// z lies under X but is created after y, so going by creation differs from walking the hierarchy.
// Removing Y then takes y and y2 out of the middle, and the rest must keep their order, with the
// new w last.
TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    GameObject& x = world.create_object("X");
    probe(x, "x", true);
    GameObject& y = world.create_object("Y");
    probe(y, "y", true);
    probe(world.create_object("Z", &x), "z", true);  // under X, but created last
    probe(y, "y2", true);
    run_frames(1);
    take();

    world.destroy(y);
    run_frames(1);
    probe(world.create_object("W"), "w", true);
    take();
    run_frames(1);
    // The start of w comes before all updates, although w is the last to update.
    EXPECT_EQ(take(), (Lines{"w.start", "x.update", "z.update", "w.update"}));
}

// a is disabled itself while c goes inactive through its object, so both ways back are covered.
TEST_F(LifecycleTest, ABehaviourEnabledAgainKeepsItsPlaceInCreationOrder) {
    Probe& a = probe(world.create_object("A"), "a", true);
    probe(world.create_object("B"), "b", true);
    GameObject& c = world.create_object("C");
    probe(c, "c", true);
    run_frames(1);
    a.set_enabled(false);
    c.set_active(false);
    run_frames(1);
    take();

    // Brought back in reverse order on purpose. The on_enable hooks follow the order of these
    // calls, but the updates return to a, b, c.
    c.set_active(true);
    a.set_enabled(true);
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"c.on_enable", "a.on_enable", "a.update", "b.update", "c.update"}));
}

// The new probe wakes inside the running update, yet gets neither start nor update in that frame,
// even though the spawner comes before it in creation order.
TEST_F(LifecycleTest, ABehaviourCreatedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    struct Spawner : Behaviour {
        std::function<void()> spawn;
        void update() override {
            // Empties the member before the call, so the function runs once and later updates find
            // nothing to do. The temporary it is moved into lives until the call returns.
            if (spawn) std::exchange(spawn, {})();
        }
    };
    Spawner& spawner = world.create_object("Spawner").add_component<Spawner>();
    spawner.spawn = [this] { probe(world.create_object("Spawned"), "s", true); };
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"s.awake", "s.on_enable"}));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"s.start", "s.update"}));
}

// Only types that declare update/fixed_update (themselves or through a base) are ticked.
struct Quiet : Behaviour {};
struct Ticker : Behaviour {
    int ticks = 0;
    void update() override { ++ticks; }
};
// Has no update of its own, so it shows that a hook inherited from a base is enough to be ticked.
struct InheritsTicker : Ticker {};
struct Physical : Behaviour {
    int steps = 0;
    void fixed_update() override { ++steps; }
};

TEST_F(LifecycleTest, OnlyTypesThatOverrideAHookTakePartInItsPass) {
    // Checked at compile time: the passes follow from the type alone, without an object.
    static_assert(passes_of<Quiet>() == 0);
    static_assert(passes_of<Ticker>() == pass_update);
    static_assert(passes_of<Physical>() == pass_fixed_update);
    static_assert(passes_of<Probe>() == (pass_update | pass_fixed_update));

    GameObject& object = world.create_object("Object");
    auto& inherited = object.add_component<InheritsTicker>();
    auto& physical = object.add_component<Physical>();
    run_frames(3);
    EXPECT_EQ(inherited.ticks, 3);
    // Physics steps follow elapsed time, not frames: the three frames hold just two whole steps.
    EXPECT_EQ(physical.steps, 2);  // 0.05 s
}

// A scene source over inline JSON, so the scene can hold test-only types.
class InlineScenes final : public SceneSource {
  public:
    // The transparent std::less<> lets the lookups below take a string_view without first building
    // a string.
    std::map<std::string, nlohmann::json, std::less<>> scenes;

    bool has_scene(std::string_view name) const override { return scenes.contains(name); }
    Built build_scene(World& w, std::string_view name) override {
        // The result of find is used unchecked, so name must be one that has_scene accepts.
        return build_scene_json(w, scenes.find(name)->second, std::string(name) + ".json", nullptr);
    }
    Built build_template(World&, std::string_view) override { return {}; }
};

TEST_F(LifecycleTest, ALoadedSceneWakesStartsAndUpdatesInHierarchyOrder) {
    // Gives the probe a type name that the JSON can use. It has to be registered before the scene
    // is opened.
    register_type<Probe>(world.types(), "CoreProbe");
    auto scenes = std::make_unique<InlineScenes>();
    auto probe_json = [](const char* label) {
        return nlohmann::json{{"type", "CoreProbe"},
                              {"fields", {{"label", label}, {"note_updates", true}}}};
    };
    // Inner is a child of First and stands before Second, so the expected order tells depth first
    // from level by level. Its two components check the order within one object.
    scenes->scenes["Order"] = {
        {"objects",
         {{{"name", "First"},
           {"components", {probe_json("first")}},
           {"children",
            {{{"name", "Inner"}, {"components", {probe_json("inner"), probe_json("inner2")}}}}}},
          {{"name", "Second"}, {"components", {probe_json("second")}}}}}};
    world.set_scene_source(std::move(scenes));
    open("Order");
    EXPECT_EQ(take(),
              (Lines{"first.awake", "first.on_enable", "inner.awake", "inner.on_enable",
                     "inner2.awake", "inner2.on_enable", "second.awake", "second.on_enable"}));
    run_frames(1);
    // Waking goes behaviour by behaviour, each with its on_enable at once. The frame goes phase by
    // phase: every start, then every update, both in that same order.
    EXPECT_EQ(take(), (Lines{"first.start", "inner.start", "inner2.start", "second.start",
                             "first.update", "inner.update", "inner2.update", "second.update"}));
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

class ThrowsOnAwake : public Behaviour {
  public:
    // A std::exception, so its text appears in the log after the name of the hook.
    void awake() override { throw std::runtime_error("no sound card"); }
};

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheObjectsAroundItStillWake) {
    auto root = std::make_unique<GameObject>(world, "Root");
    root->add_component<ThrowsOnAwake>();
    Probe& after = probe(*root, "after");
    // Hands the finished tree to the world, which owns it from here on. The object itself does not
    // move, so the reference to the probe stays good.
    world.adopt(std::move(root));
    EXPECT_TRUE(log().contains("exception in awake: no sound card"));
    // The throwing behaviour comes first on the same object, so these lines show that its
    // exception does not keep the next one from waking and being enabled.
    EXPECT_EQ(journal(), (std::vector<std::string>{"after.awake", "after.on_enable"}));
    EXPECT_TRUE(after.is_active_and_enabled());
}

}  // namespace
}  // namespace lf::test
