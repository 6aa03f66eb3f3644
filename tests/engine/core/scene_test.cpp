// Scene switches: now (open_scene), at the end of the frame (load_scene), over frames
// (load_scene_async), and what survives them.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/scene_load.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

class SceneTest : public ProbeTest {};

// No frame runs, so "loose.start" is missing from the lines: the object is torn down, on_disable
// before on_destroy, without ever having started.
TEST_F(SceneTest, OpenSceneSwitchesAtOnceAndDestroysTheOldObjects) {
    GameObject& loose = world.create_object("Loose");
    probe(loose, "loose");
    open("test/core_First");
    EXPECT_EQ(world.scene_name(), "test/core_First");
    EXPECT_EQ(take(),
              (Lines{"loose.awake", "loose.on_enable", "loose.on_disable", "loose.on_destroy"}));
    EXPECT_EQ(world.find("Loose"), nullptr);
    ASSERT_NE(world.find("Stage/Actor"), nullptr);
    EXPECT_EQ(world.find("Stage/Actor")->tag(), "Player");
    // find() skips objects that are inactive through a parent, while find_path() still reaches
    // them.
    EXPECT_EQ(world.find("Deep"), nullptr);  // under an inactive object
    EXPECT_NE(world.find_path("Stage/Hidden/Deep"), nullptr);
    EXPECT_EQ(world.find_with_tag("Player"), world.find("Stage/Actor"));
}

// The scene is rejected before anything is torn down: the call returns false, the reasons land in
// the caller's list, and the old name and objects stay.
TEST_F(SceneTest, AFailedOpenLeavesTheWorldAsItWas) {
    open("test/core_First");
    std::vector<std::string> errors;
    EXPECT_FALSE(world.open_scene("test/core_NoSuchScene", &errors));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(world.scene_name(), "test/core_First");
    EXPECT_NE(world.find("Stage"), nullptr);
}

TEST_F(SceneTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    struct Loader : Behaviour {
        bool old_seen_after_request = false;
        void update() override {
            // The loader sits on an object that survives the switch, so it goes on updating in the
            // new scene; this check keeps it from asking for the load again there.
            if (world().scene_name() != "test/core_First") return;
            world().load_scene("test/core_Second");
            // Looks at the world right after the request, within the same update: the old scene
            // must still be whole and nothing of the new one present.
            old_seen_after_request = world().find("Stage") && !world().find("Arena");
        }
    };
    open("test/core_First");
    GameObject& keeper = object("Keeper");
    world.keep_across_loads(keeper);
    auto& loader = keeper.add_component<Loader>();
    probe(object("Stage/Actor"), "actor");
    // Drops the lines from adding the probe, so the final check starts with the frame itself. The
    // actor still gets its start in that frame before the switch takes it down.
    take();
    run_frames(1);
    EXPECT_TRUE(loader.old_seen_after_request);
    EXPECT_EQ(world.scene_name(), "test/core_Second");
    EXPECT_EQ(world.find("Stage"), nullptr);
    EXPECT_NE(world.find("Arena/Gate"), nullptr);
    EXPECT_EQ(take(), (Lines{"actor.start", "actor.on_disable", "actor.on_destroy"}));
}

// Marking a nested object keeps its whole tree, root included. The survivor gets no hook calls
// during the switch, while the unmarked "Made" goes through on_disable and on_destroy.
TEST_F(SceneTest, ObjectsMarkedToSurviveKeepTheirSubtreeAndHooks) {
    open("test/core_First");
    GameObject& badge = object("Keeper/Badge");
    world.keep_across_loads(badge);  // marks the top of its tree
    EXPECT_TRUE(object("Keeper").survives_loads());
    Probe& kept = probe(badge, "kept");
    GameObject& made = world.create_object("Made");
    probe(made, "made");
    run_frames(1);
    take();

    world.load_scene("test/core_Second");
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"made.on_disable", "made.on_destroy"}));
    // Comparing addresses shows that the object was carried over and not built anew.
    EXPECT_EQ(world.find("Keeper/Badge"), &badge);
    EXPECT_EQ(object("Keeper").get_component<Text>()->text, "kept");
    run_frames(1);
    // One update for each of the three frames so far. The frame that switched scenes counts too,
    // because the switch came after its updates.
    EXPECT_EQ(kept.updates, 3);

    // Survivors stay for later loads too.
    ASSERT_TRUE(world.open_scene("test/core_First"));
    // The reopened scene brings its own Keeper, yet the path still leads to the survivor.
    EXPECT_EQ(world.find("Keeper/Badge"), &badge);
    int keepers = 0;
    // The comparison adds 0 or 1 per root. Survivors are not merged with objects of the same name.
    for (const auto& root : world.roots()) keepers += root->name() == "Keeper";
    EXPECT_EQ(keepers, 2);  // the kept one and the scene's fresh one
}

// Takes two frames: the first builds the new scene aside and stops at 0.9, the second switches and
// reports 1.0. Until then the old scene stays alive and the new one cannot be found.
TEST_F(SceneTest, AsyncLoadReportsProgressAndSwitchesOnceBuilt) {
    open("test/core_First");
    // A Ref can still be asked whether its object lives after the switch has destroyed it; a plain
    // pointer could not.
    Ref<GameObject> stage(object("Stage"));
    AsyncLoad load = world.load_scene_async("test/core_Second");
    EXPECT_TRUE(load.valid());
    EXPECT_FLOAT_EQ(load.progress(), 0.0f);
    EXPECT_FALSE(load.is_done());
    run_frames(1);
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.is_done());
    EXPECT_TRUE(stage.alive());
    EXPECT_EQ(world.find("Arena"), nullptr);  // built, not yet in the world
    run_frames(1);
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_TRUE(load.is_done());
    EXPECT_FALSE(load.state()->failed());
    EXPECT_FALSE(stage.alive());
    EXPECT_NE(world.find("Arena"), nullptr);
    EXPECT_EQ(world.scene_name(), "test/core_Second");
}

TEST_F(SceneTest, AFailedLoadIsLoggedAndTheSceneStays) {
    open("test/core_First");
    // The failure shows up in the log only when the frame ends, so the count is taken before the
    // request and any later growth belongs to it.
    const std::size_t lines = log().lines().size();
    world.load_scene("test/core_NoSuchScene");
    run_frames(1);
    EXPECT_GT(log().lines().size(), lines);
    EXPECT_EQ(world.scene_name(), "test/core_First");
    EXPECT_NE(world.find("Stage"), nullptr);
}

}  // namespace
}  // namespace lf::test
