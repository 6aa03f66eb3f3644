// Destruction: removal at the end of the frame, hooks first, whole subtree, delays in scaled time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ref.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

class DestroyTest : public ProbeTest {};

// The order of creation carries this test: Destroyer updates before Watcher, so in the first frame
// Watcher looks after the request was made and still finds the target. In the second frame it
// finds nothing.
TEST_F(DestroyTest, TheObjectStaysFindableUntilTheEndOfTheFrame) {
    struct Destroyer : Behaviour {
        void update() override {
            // The check is needed because this runs again in the second frame, when the target is
            // gone.
            if (GameObject* target = world().find("Target")) world().destroy(*target);
        }
    };
    struct Watcher : Behaviour {
        std::vector<bool> seen;
        void update() override { seen.push_back(world().find("Target") != nullptr); }
    };
    GameObject& target = world.create_object("Target");
    // Taken while the target lives. After the frames have run the plain reference must not be
    // used, but the Ref can still be asked.
    Ref<GameObject> ref(target);
    world.create_object("Destroyer").add_component<Destroyer>();
    auto& watcher = world.create_object("Watcher").add_component<Watcher>();  // updates after
    run_frames(2);
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ref.alive());
}

TEST_F(DestroyTest, DisableThenDestroyHooksForTheWholeSubtreeThenItIsGone) {
    GameObject& parent = world.create_object("Parent");
    GameObject& child = world.create_object("Child", &parent);
    GameObject& grandchild = world.create_object("Grandchild", &child);
    probe(parent, "parent");
    probe(child, "child");
    probe(grandchild, "grandchild");
    GameObject& sibling = world.create_object("Sibling");
    probe(sibling, "sibling");
    Ref<GameObject> grandchild_ref(grandchild);
    run_frames(1);
    // Drops the lines from waking and starting, so that the count of six below covers the
    // destruction alone.
    take();

    world.destroy(parent);
    // The request only marks the parent. Until the frame runs, the tree is whole and its paths
    // still resolve.
    EXPECT_TRUE(parent.destroy_pending());
    EXPECT_EQ(world.find("Parent/Child"), &child);
    run_frames(1);
    const Lines lines = take();
    // Fixes the order of the two hooks within each object. The order between parent, child and
    // grandchild is left open.
    for (const char* label : {"parent", "child", "grandchild"}) {
        SCOPED_TRACE(label);
        const auto disabled =
            std::find(lines.begin(), lines.end(), std::string(label) + ".on_disable");
        const auto destroyed =
            std::find(lines.begin(), lines.end(), std::string(label) + ".on_destroy");
        ASSERT_NE(disabled, lines.end());
        ASSERT_NE(destroyed, lines.end());
        EXPECT_LT(disabled, destroyed);
    }
    // Three objects with two hooks each. An exact count also shows that no hook ran twice and that
    // the sibling got none.
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(world.find_path("Parent"), nullptr);
    EXPECT_FALSE(grandchild_ref.alive());
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots().front().get(), &sibling);
}

// What counts is run time times scale: 0.9 s at half speed is 0.45 s and too short for a delay of
// 0.5, while 1.0 s at half speed just reaches it. At scale 0 a delay never runs out, but a destroy
// without delay still happens within one frame.
TEST_F(DestroyTest, ADelayIsScaledTime) {
    struct Case {
        double delay;
        double run;
        float scale;
        bool gone;
    };
    for (const Case& c : {Case{0.5, 0.45, 1.0f, false}, Case{0.5, 0.5, 1.0f, true},
                          Case{0.5, 0.9, 0.5f, false}, Case{0.5, 1.0, 0.5f, true},
                          Case{0.5, 60.0, 0.0f, false}, Case{0.0, frame_seconds, 0.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.delay << " s, after " << c.run << " s at " << c.scale);
        world.set_time_scale(c.scale);
        GameObject& doomed = world.create_object("Doomed");
        Ref<GameObject> ref(doomed);
        world.destroy(doomed, c.delay);
        run_for(c.run);
        EXPECT_EQ(!ref.alive(), c.gone);
        // Clears up for the next case: a survivor goes without delay, and the frame below carries
        // that out at normal speed. It is reached through the Ref, since the plain reference is
        // only good while the object lives.
        if (ref.alive()) world.destroy(*ref);
        world.set_time_scale(1.0f);
        run_frames(1);
    }
}

// Both probes sit on one object, so the test can tell the removed component from the one that
// stays.
TEST_F(DestroyTest, DestroyingAComponentKeepsTheObject) {
    GameObject& object = world.create_object("Object");
    Probe& removed = probe(object, "removed");
    Probe& kept = probe(object, "kept");
    run_frames(1);
    take();
    world.destroy(removed);
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"removed.on_disable", "removed.on_destroy"}));
    EXPECT_EQ(world.find("Object"), &object);
    EXPECT_EQ(object.get_component<Probe>(), &kept);
    EXPECT_EQ(object.components().size(), 1u);
    run_frames(1);
    // One update in each of the three frames, including the one in which its neighbour was
    // destroyed.
    EXPECT_EQ(kept.updates, 3);
}

// Next is asked to go only while First is being destroyed, at the end of a frame. A single
// run_frames(1) must cover both, so the end of the frame has to take in requests made during its
// own destructions.
TEST_F(DestroyTest, DestroyingFromOnDestroyHappensInTheSameFrame) {
    struct Chain : Probe {
        void on_destroy() override {
            // The base writes the on_destroy line. Without this call the override would hide it
            // and the expected first.on_destroy would be missing.
            Probe::on_destroy();
            if (GameObject* next = world().find("Next")) world().destroy(*next);
        }
    };
    auto& chain = world.create_object("First").add_component<Chain>();
    chain.label = "first";
    probe(world.create_object("Next"), "next");
    run_frames(1);
    take();
    world.destroy(chain.game_object());
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"first.on_disable", "first.on_destroy", "next.on_disable",
                             "next.on_destroy"}));
    EXPECT_TRUE(world.roots().empty());
}

}  // namespace
}  // namespace lf::test
