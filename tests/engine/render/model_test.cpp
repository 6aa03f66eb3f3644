// Models: the committed arm (assets/models/test/arm.glb, made by scripts/art/fixture.py) loads
// with its nodes, skin and clips; a sampled clip bends the arm where it should; the model plays
// the clips its animator's states name, cross-fading; broken files are reported by name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"
#include "engine/render/model.h"
#include "engine/scene/asset_library.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Follows a model from its file to a finished pose. The asset tests load a small two-bone arm,
// sample its clips and measure where its end goes; the component tests let an animator or a legacy
// animation choose the clip, step frames and compare the model's pose with one sampled by hand.
// tip_end is the shared yardstick, reducing a whole pose to one point. The runner test uses the
// rifleman model instead, and the last test writes broken files into a temporary asset folder.
const std::filesystem::path shipped = std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets";

// A failed load is reported here with the loader's message and still returns null, since EXPECT
// does not end the test. A caller that must not go on needs its own ASSERT.
std::shared_ptr<const ModelAsset> arm(ModelParts parts) {
    std::string error;
    auto made = ModelAsset::load(shipped / "models/test/arm.glb", "arm.glb", parts, error);
    EXPECT_TRUE(made) << error;
    return made;
}

// Where the arm's upper end (2 up in the rest pose) goes, skinned by the upper bone.
glm::vec3 tip_end(const ModelAsset& model, const Pose& pose) {
    const auto joints = joint_matrices(model.skins.at(0), global_matrices(model, pose));
    // The matrices follow the skin's own joint list, not the node numbers, so the node is first
    // looked up in that list to get its place there.
    const auto tip = std::find(model.skins[0].joints.begin(), model.skins[0].joints.end(),
                               *model.find_node("tip")) -
                     model.skins[0].joints.begin();
    // The point is given in the model's rest space, so with the rest pose it comes back unchanged
    // as (0, 2, 0).
    return glm::vec3(joints.at(static_cast<std::size_t>(tip)) * glm::vec4(0, 2, 0, 1));
}

TEST(ModelAssetTest, LoadsNodesParentsFirstSkinAndClipsAndMeshesOnlyWhenAsked) {
    const auto skeleton = arm(ModelParts::skeleton);
    ASSERT_TRUE(skeleton);
    ASSERT_EQ(skeleton->nodes.size(), 4u);
    // Each parent has a lower index than its child, so one forward pass can build the global
    // matrices. For index 0 the check demands a negative parent, which is how a root is marked.
    for (std::size_t i = 0; i < skeleton->nodes.size(); ++i)
        EXPECT_LT(skeleton->nodes[i].parent, static_cast<int>(i)) << skeleton->nodes[i].name;
    const int base = *skeleton->find_node("base");
    EXPECT_EQ(skeleton->nodes[static_cast<std::size_t>(*skeleton->find_node("tip"))].parent, base);
    ASSERT_EQ(skeleton->skins.size(), 1u);
    EXPECT_EQ(skeleton->skins[0].joints.size(), 2u);
    ASSERT_TRUE(skeleton->find_clip("bend"));
    EXPECT_NEAR(skeleton->find_clip("bend")->duration, 1.0f, 1e-4f);
    EXPECT_TRUE(skeleton->find_clip("rest"));
    EXPECT_FALSE(skeleton->find_clip("wave"));
    // A skeleton load leaves out the meshes, yet the bounds checked next are still filled in.
    EXPECT_TRUE(skeleton->meshes.empty());
    EXPECT_NEAR(skeleton->bounds_max.y, 2.0f, 1e-4f);

    const auto whole = arm(ModelParts::everything);
    EXPECT_EQ(whole->triangle_count(), 24u);  // two boxes
    EXPECT_EQ(whole->materials.size(), 2u);
}

TEST(ModelAssetTest, ASampledClipBendsTheUpperBoneAboutItsJoint) {
    const auto model = arm(ModelParts::skeleton);
    struct Case {
        float time;
        float degrees;
    };
    // The clip lasts 1 s; the case at 3 s expects its last pose, so sampling past the end clamps
    // and does not wrap round.
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{0.5f, 45.0f}, Case{1.0f, 90.0f}, Case{3.0f, 90.0f}}) {
        SCOPED_TRACE(c.time);
        Pose pose = rest_pose(*model);
        // Sampling writes into an existing pose, which is why each case starts again from the rest
        // pose.
        sample_clip(*model->find_clip("bend"), c.time, pose);
        const glm::vec3 end = tip_end(*model, pose);
        const float a = glm::radians(c.degrees);
        EXPECT_NEAR(end.x, 0.0f, 1e-3f);
        // The joint sits 1 up and the upper half is 1 long, so a bend of 45 degrees puts the end
        // at 1 + 0.707 high and 0.707 to the side. The side is compared without its sign, leaving
        // the direction of the bend open.
        EXPECT_NEAR(end.y, 1.0f + std::cos(a), 1e-3f);
        EXPECT_NEAR(std::abs(end.z), std::sin(a), 1e-3f);
    }
    // Half way from the straight arm to the bent one is the 45-degree pose.
    Pose straight = rest_pose(*model);
    Pose bent = straight;
    sample_clip(*model->find_clip("bend"), 1.0f, bent);
    // The result goes into the first pose. Averaging the end points would give a height of (2 + 1)
    // / 2 = 1.5; the expected 1.707 holds if the rotations are blended.
    blend_poses(straight, bent, 0.5f);
    EXPECT_NEAR(tip_end(*model, straight).y, 1.0f + std::cos(glm::radians(45.0f)), 1e-3f);
}

class ModelTest : public WorldTest {
  protected:
    // A model of the arm on an object, driven by an animator with states Rest and Bend.
    Model& driven_arm() {
        std::vector<std::string> errors;
        auto controller = AnimatorController::parse(json::parse(R"({
          "parameters": { "go": "trigger" }, "default_state": "Rest",
          "states": [ { "name": "Rest", "clip": "rest" }, { "name": "Bend", "clip": "bend" } ],
          "transitions": [ { "from": "Rest", "to": "Bend", "conditions": [ { "parameter": "go" } ] } ] })"),
                                                    "inline.json", world.types(), errors);
        EXPECT_TRUE(controller);
        // The animator refers to its controller by name, so the controller has to be in the
        // library before the object wakes.
        world.service<AnimatorLibrary>().add("ArmTest", controller);
        GameObject& o = world.create_object("Arm");
        // Kept inactive until both components have their names and settings, so that they wake
        // fully configured.
        o.set_active(false);
        o.add_component<Animator>().controller.name = "ArmTest";
        Model& m = o.add_component<Model>();
        m.file.name = "test/arm";
        m.cross_fade = 0.25f;
        o.set_active(true);
        return m;
    }
};

TEST_F(ModelTest, PlaysTheClipOfTheAnimatorsStateAndCrossFadesToTheNext) {
    Model& m = driven_arm();
    ASSERT_TRUE(m.asset());
    run_frames(1);
    EXPECT_EQ(m.playing().clip, "rest");
    // The first clip has nothing to fade from, so the blend is complete at once.
    EXPECT_FALSE(m.fading());
    EXPECT_FLOAT_EQ(m.blend(), 1.0f);

    // Setting the trigger changes nothing yet; the transition is taken during the next frame.
    m.game_object().get_component<Animator>()->set_trigger("go");
    run_frames(1);
    EXPECT_EQ(m.playing().clip, "bend");
    ASSERT_TRUE(m.fading());
    EXPECT_EQ(m.fading()->clip, "rest");
    run_frames(8);
    // Nine frames of 1/60 s are 0.15 s, and 0.15 / 0.25 gives a blend of 0.6.
    EXPECT_NEAR(m.blend(), 9 * frame_seconds / 0.25f, 1e-4f);  // the switching frame counts
    // Mid-fade the arm is between the rest pose and the clip's own.
    Pose pose;
    m.sample(*m.asset(), pose);
    // The same clip at the same moment, but without the fade, to compare with. About 0.15 s in, it
    // has bent some 13.5 degrees and its end is near 1.97; mixed with the straight arm at 0.6 the
    // end is near 1.99, still below 2. The margins below are that small for this reason.
    Pose alone = rest_pose(*m.asset());
    sample_clip(*m.asset()->find_clip("bend"), static_cast<float>(m.playing().time), alone);
    const float mixed = tip_end(*m.asset(), pose).y;
    EXPECT_GT(mixed, tip_end(*m.asset(), alone).y + 0.01f);
    EXPECT_LT(mixed, 2.0f - 0.001f);

    run_for(0.2);
    EXPECT_FALSE(m.fading());
    EXPECT_FLOAT_EQ(m.blend(), 1.0f);
}

// A target dummy: no animator, a legacy animation whose fall holds its last frame.
TEST_F(ModelTest, WithoutAnAnimatorItPlaysTheLegacyClipAndAHeldOneStaysOnItsLastFrame) {
    GameObject& o = world.create_object("Dummy");
    o.set_active(false);
    auto& legacy = o.add_component<LegacyAnimation>();
    legacy.clips = {{"bend", 1.0f, false, 1.0f, true}};
    legacy.play_automatically = false;
    Model& m = o.add_component<Model>();
    m.file.name = "test/arm";
    m.hold_clips = {"bend"};
    // Without a fade no rest pose is mixed in, so the final comparison sees the clip alone.
    m.cross_fade = 0.0f;
    o.set_active(true);
    ASSERT_TRUE(m.asset());
    run_frames(2);
    EXPECT_EQ(m.playing().clip, "") << "standing in the rest pose until played";
    ASSERT_TRUE(legacy.play("bend"));
    // Three times the length of the clip, so both ending and looping would show.
    run_for(3.0);
    EXPECT_TRUE(legacy.is_playing("bend")) << "held, so it does not end and play again";
    EXPECT_EQ(m.playing().clip, "bend");
    Pose pose;
    m.sample(*m.asset(), pose);
    Pose bent = rest_pose(*m.asset());
    sample_clip(*m.asset()->find_clip("bend"), 1.0f, bent);
    EXPECT_NEAR(glm::distance(tip_end(*m.asset(), pose), tip_end(*m.asset(), bent)), 0.0f, 1e-4f);
}

TEST_F(ModelTest, FollowsTheNearestAnimatorAsAnimatorsComeGoAndTheObjectMoves) {
    Model& arm = driven_arm();
    GameObject& o = arm.game_object();
    arm.clip = "bend";  // what it plays with no animator on it or above
    // A destroyed component goes at the end of its frame: each change is looked at a frame on.
    world.destroy(*o.get_component<Animator>());
    run_frames(2);
    EXPECT_EQ(arm.playing().clip, "bend") << "its animator gone";
    // An animator wakes with its controller named, as a template's does.
    const auto add_animator = [](GameObject& to) {
        to.set_active(false);
        to.add_component<Animator>().controller.name = "ArmTest";
        to.set_active(true);
    };
    add_animator(o);
    run_frames(2);
    // A fresh animator begins in its default state, Rest, and its choice wins over the model's own
    // clip.
    EXPECT_EQ(arm.playing().clip, "rest") << "an animator added on its object";
    world.destroy(*o.get_component<Animator>());
    run_frames(2);
    EXPECT_EQ(arm.playing().clip, "bend") << "that one gone too";
    GameObject& holder = world.create_object("Holder");
    add_animator(holder);
    run_frames(2);
    // Nothing on the object itself changes; the model has to notice that an animator now stands
    // above it.
    o.set_parent(&holder);
    run_frames(2);
    EXPECT_EQ(arm.playing().clip, "rest") << "moved under an animated object";
}

// The soldier's "Run with carbine aimed" state plays "run"; the legs follow the body's speed.
TEST_F(ModelTest, ARunnersLegsFollowHowFastItsObjectMoves) {
    // The soldier's states and clips (its shipped file names state behaviours of the game's).
    std::vector<std::string> errors;
    world.service<AnimatorLibrary>().add(
        "SoldierLike", AnimatorController::parse(json::parse(R"({
          "parameters": { "canDie": "bool" }, "default_state": "Idle",
          "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Run with carbine aimed", "clip": "run" },
                      { "name": "Death", "clip": "die" } ],
          "transitions": [ { "from": "Any State", "to": "Death",
                             "conditions": [ { "parameter": "canDie", "is": true } ] } ] })"),
                                                 "inline.json", world.types(), errors));
    GameObject& soldier = world.create_object("Soldier");
    soldier.set_active(false);
    // The model sits on a child while the parent is the one that moves, so its speed has to come
    // from its position in the world; its local position stays the same.
    GameObject& mesh = world.create_object("Mesh", &soldier);
    Animator& animator = mesh.add_component<Animator>();
    animator.controller.name = "SoldierLike";
    Model& m = mesh.add_component<Model>();
    m.file.name = "rifleman";
    soldier.set_active(true);
    ASSERT_TRUE(m.asset());
    // The state is entered once and kept for the whole table, so the changes of clip below come
    // from the speed alone.
    animator.play("Run with carbine aimed");
    struct Case {
        float speed;  // units per second
        const char* clip;
        float rate;
    };
    // Standing still turns the run state into "aim" and a slow pace into "walk". At 5.25 units per
    // second, 1.5 times the 3.5 that plays "run" at its own rate, the rate rises to 1.5 to keep
    // the legs in step.
    for (const Case c : {Case{0.0f, "aim", 1.0f}, Case{1.5f, "walk", 1.0f}, Case{3.5f, "run", 1.0f},
                         Case{5.25f, "run", 1.5f}}) {
        SCOPED_TRACE(c.speed);
        // Moving by speed times frame length gives a steady speed, and 90 frames, or 1.5 s, let
        // the clip and its rate settle before they are checked.
        for (int i = 0; i < 90; ++i) {
            soldier.transform().set_position(soldier.transform().position() +
                                             glm::vec3(0, 0, c.speed * frame_seconds));
            run_frames(1);
        }
        EXPECT_EQ(m.playing().clip, c.clip);
        EXPECT_NEAR(m.playing().rate, c.rate, 0.05f);
    }
    // A wound flinches for the length of "hit", over whatever plays.
    m.flinch();
    run_frames(2);
    ASSERT_TRUE(m.flinch_time());
    Pose struck;
    m.sample(*m.asset(), struck);
    Pose unstruck = rest_pose(*m.asset());
    // The running pose at the same moment without the flinch, so a difference between the two
    // comes from the flinch.
    sample_clip(*m.asset()->find_clip("run"), static_cast<float>(m.playing().time), unstruck);
    float moved = 0.0f;
    // For unit quaternions the dot product is 1 or -1 when the rotations are equal, because q and
    // -q turn alike; hence the absolute value. Each node that has not moved adds about 0.
    for (std::size_t i = 0; i < struck.size(); ++i)
        moved += 1.0f - std::abs(glm::dot(struck[i].rotation, unstruck[i].rotation));
    EXPECT_GT(moved, 1e-4f) << "the flinch bends the body";
    // Two frames of the flinch have already passed, so running its full length again goes safely
    // beyond its end.
    run_for(m.asset()->find_clip("hit")->duration);
    EXPECT_FALSE(m.flinch_time());
    // Falling dead holds the last frame of "die".
    animator.set_bool("canDie", true);
    run_for(3.0);
    EXPECT_EQ(m.playing().clip, "die");
    Pose held;
    m.sample(*m.asset(), held);
    Pose last = rest_pose(*m.asset());
    sample_clip(*m.asset()->find_clip("die"), m.asset()->find_clip("die")->duration, last);
    // Compares the translation of the first node, which shows whether the body lies where the clip
    // left it.
    EXPECT_NEAR(glm::distance(held.front().translation, last.front().translation), 0.0f, 1e-4f);
}

// A glb holding only its JSON chunk.
void write_glb(const std::filesystem::path& path, std::string json_text) {
    while (json_text.size() % 4) json_text += ' ';
    // Twenty bytes precede the text: 12 of file header and 8 of chunk header. The total length
    // includes them, the chunk length does not. The padding above comes first because both lengths
    // must count it and glTF aligns chunks to 4 bytes. The words are written as they lie in
    // memory, which gives the required order on a little-endian machine.
    const std::uint32_t header[5] = {0x46546C67u, 2u,
                                     static_cast<std::uint32_t>(20 + json_text.size()),
                                     static_cast<std::uint32_t>(json_text.size()), 0x4E4F534Au};
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out << json_text;
}

TEST(ModelAssetTest, BrokenFilesAreReportedWithTheFileAndWhere) {
    TempAssets assets;
    const auto models = assets.root() / "models";
    std::filesystem::create_directories(models);
    std::ofstream(models / "garbage.glb", std::ios::binary) << "not a model at all";
    std::string nodes;
    std::string joints;
    // One joint more than the 64 allowed. Each joint has a node of its own, so their number is
    // what the loader objects to.
    for (int i = 0; i < 65; ++i) {
        nodes += std::string(i ? "," : "") + "{\"name\": \"j" + std::to_string(i) + "\"}";
        joints += std::string(i ? "," : "") + std::to_string(i);
    }
    write_glb(models / "spider.glb", R"({"asset": {"version": "2.0"}, "nodes": [)" + nodes +
                                         R"(], "skins": [{"joints": [)" + joints + "]}]}");
    const AssetLibrary library(assets.root());
    struct Case {
        const char* name;
        const char* error;
    };
    // The name that climbs out of the folder is refused as a name, so its message carries no path,
    // unlike the others.
    for (const Case c :
         {Case{"absent", "assets/models/absent.glb: no such model"},
          Case{"garbage", "assets/models/garbage.glb: $: expected a glTF 2.0 binary"},
          Case{"spider",
               "assets/models/spider.glb: $.skins[0].joints: expected at most 64 joints, "
               "got 65"},
          Case{"../escape", "expected an asset name as the model"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(library.model(c.name, ModelParts::skeleton, error));
        // Matches the start of the message, so a reader may add details after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace lf::test
