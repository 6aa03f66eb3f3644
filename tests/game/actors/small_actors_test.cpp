/*
 * Exercises a set of small independent components: spinners, self-removers, click toggles, texture
 * randomisers, a scrolling arrow, a map overlay, an animator state behaviour and two developer
 * helpers. A test builds its objects directly in the world, sets public fields, steps frames and
 * reads the visible result, such as a rotation, a drawn material or a log line. Timing matters
 * throughout: some components act per frame and others by game time, and the tests choose frame
 * lengths and time scales to tell them apart.
 */
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/legacy_animation.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "game/actors/AppearanceRandomisers.h"
#include "game/actors/ArrowMove.h"
#include "game/actors/ClickToggles.h"
#include "game/actors/DeveloperTests.h"
#include "game/actors/DrawMiniMap.h"
#include "game/actors/RootMotionOff.h"
#include "game/actors/SelfRemovers.h"
#include "game/actors/Spinners.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using SmallActors = WorldTest;

// Both level and whole text must match, so a longer line that merely contains the text isn't
// counted.
std::size_t count(const Log& log, LogLevel level, const std::string& text) {
    std::size_t n = 0;
    for (const LogLine& line : log.lines()) n += line.level == level && line.text == text;
    return n;
}

// Zero when facing +z and positive toward +x. The result wraps at 180 degrees, so the tests keep
// their total turns below that.
float yaw_degrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(SmallActors, ASpinGivenFromOutsideDiesAwayByTenEveryFrame) {
    for (bool reverse : {false, true}) {
        GameObject& prop = world.create_object("Fan");
        auto& spinner = prop.add_component<RotateNala>();
        spinner.reverse = reverse;
        spinner.speed = 90.0f;
        run_frames(1);  // its start sets the speed to 0
        EXPECT_NEAR(yaw_degrees(prop.transform()), 0.0f, 1e-4f);
        spinner.speed = 35.0f;
        const float sign = reverse ? -1.0f : 1.0f;
        float turned = 0.0f;
        // A frame turns by the current speed and then lowers it by 10, stopping at 0: the step
        // from 5 gives 0, not -5. In all, 35 + 25 + 15 + 5 = 80 degrees per second over single
        // frames is about 1.33 degrees.
        for (float speed : {35.0f, 25.0f, 15.0f, 5.0f, 0.0f, 0.0f}) {
            run_frames(1);
            turned += sign * speed * static_cast<float>(frame_seconds);
            EXPECT_NEAR(yaw_degrees(prop.transform()), turned, 1e-4f) << speed;
        }
        EXPECT_EQ(spinner.speed, 0.0f);
    }
}

TEST_F(SmallActors, RotateNaliSpinsLikeRotateNala) {
    GameObject& prop = world.create_object("Wheel");
    auto& spinner = prop.add_component<RotateNali>();
    run_frames(1);
    spinner.speed = 35.0f;
    run_frames(2);
    // Two frames at 35 and 25 degrees per second, hence 60 times one frame's length.
    EXPECT_NEAR(yaw_degrees(prop.transform()), 60.0f * static_cast<float>(frame_seconds), 1e-4f);
}

TEST_F(SmallActors, RotateThisGOTurnsFiftyDegreesAFrameWhateverTheFrameTime) {
    GameObject& prop = world.create_object("Sign");
    prop.transform().set_position({3.0f, 0.0f, 2.0f});
    prop.add_component<RotateThisGO>();
    world.step(1.0 / 60.0);
    EXPECT_NEAR(yaw_degrees(prop.transform()), 50.0f, 1e-3f);
    // A frame six times as long still adds 50 degrees, which a turn scaled by time would not.
    world.step(1.0 / 10.0);
    EXPECT_NEAR(yaw_degrees(prop.transform()), 100.0f, 1e-3f);
    EXPECT_EQ(prop.transform().position(), glm::vec3(3.0f, 0.0f, 2.0f));
}

// The seconds are the delay expected from what add sets up, whether that is the component's
// default or a value given there.
struct RemovalCase {
    std::string type;
    double seconds;
    std::function<void(GameObject&)> add;
};

TEST_F(SmallActors, SelfRemovingObjectsGoAfterTheirDelayInGameTime) {
    const std::vector<RemovalCase> cases{
        {"DestoryThisGO", 5.0, [](GameObject& o) { o.add_component<DestoryThisGO>(); }},
        {"DestoryThisGO 2", 2.0,
         [](GameObject& o) { o.add_component<DestoryThisGO>().destroyAfter = 2.0f; }},
        {"ImpactDestroyer", 30.0, [](GameObject& o) { o.add_component<ImpactDestroyer>(); }},
        {"MuzzleDestroyerScript", 0.02,
         [](GameObject& o) { o.add_component<MuzzleDestroyerScript>(); }},
    };
    for (const RemovalCase& c : cases) {
        GameObject& object = world.create_object(c.type);
        c.add(object);
        const Ref<GameObject> ref(object);
        // Lets the component start before the time is taken, so that the delay is counted from its
        // first frame.
        run_frames(1);
        const double started = world.time();
        // At scale 0 game time stands still, so 60 s, twice the longest delay here, must remove
        // nothing.
        world.set_time_scale(0.0f);
        run_for(60.0);
        world.set_time_scale(1.0f);
        EXPECT_TRUE(ref.alive()) << c.type << " at time scale 0";
        // Checks frames that end before the deadline. For the 0.02 s case that is a single frame,
        // at about 0.017 s.
        while (world.time() + frame_seconds < started + c.seconds - 1e-9) {
            run_frames(1);
            ASSERT_TRUE(ref.alive()) << c.type << " at " << world.time() - started;
        }
        // The second frame covers a deadline that falls exactly on a frame, where removal shows
        // one frame later.
        run_frames(2);
        EXPECT_FALSE(ref.alive()) << c.type;
    }
}

TEST_F(SmallActors, BL_DeadTimeCountsFromCreation) {
    GameObject& corpse = world.create_object("Corpse");
    corpse.set_active(false);
    auto& dead = corpse.add_component<BL_DeadTime>();
    dead.deadTime = 1.0f;
    const Ref<GameObject> ref(corpse);
    // Twice the dead time passes while the object is inactive and must not count; the delay of 1 s
    // runs from activation, alive after 0.95 s and gone after 1.05 s.
    run_for(2.0);
    EXPECT_TRUE(ref.alive());  // not created yet, as far as it knows
    corpse.set_active(true);
    run_for(0.95);
    EXPECT_TRUE(ref.alive());
    run_for(0.1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(SmallActors, BL_VisibleBGHidesTheBackgroundTreeOnTheFirstTapAndShowsItOnTheSecond) {
    GameObject& bg = world.create_object("BG");
    GameObject& child = world.create_object("Stars", &bg);
    auto& toggle = world.create_object("Toggle").add_component<BL_VisibleBG>();
    toggle.BG = bg;
    for (bool shown : {false, true, false}) {
        toggle.on_click();
        EXPECT_EQ(bg.active_self(), shown);
        // The child's own flag is read, so hiding the parent alone isn't enough: the toggle has to
        // reach down the tree.
        EXPECT_EQ(child.active_self(), shown);
    }
}

TEST_F(SmallActors, BL_StopCAMStopsTheCameraAnimationThenPlaysItsDefaultAgain) {
    GameObject& cam = world.create_object("Cam");
    auto& animation = cam.add_component<LegacyAnimation>();
    animation.clips = {{"Orbit", 4.0f, true, 1.0f}};
    animation.clip = "Orbit";
    // The animation must already be playing, because the first click is expected to stop it. After
    // a click myCheck agrees with whether it plays.
    animation.play_default();
    auto& toggle = world.create_object("Toggle").add_component<BL_StopCAM>();
    toggle.camAnim = animation;
    for (bool playing : {false, true, false}) {
        toggle.on_click();
        EXPECT_EQ(animation.is_playing("Orbit"), playing);
        EXPECT_EQ(toggle.myCheck, playing);
    }
}

TEST_F(SmallActors, ChangeTerroristmaterialNeverMixesPatterns) {
    const std::vector<TexturesPattern> patterns{
        {{"face_a"}, {"uniform_a"}}, {{"face_b"}, {"uniform_b"}}, {{"face_c"}, {"uniform_c"}}};
    std::set<std::string> seen;
    // Enough models to see all three patterns: with even picks, the chance that 40 draws miss one
    // is below one in a million.
    for (int i = 0; i < 40; ++i) {
        GameObject& model = world.create_object("Terrorist");
        auto& renderer = model.add_component<SkinnedMeshRenderer>();
        renderer.set_material_count(3);
        auto& randomiser = model.add_component<ChangeTerroristmaterial>();
        randomiser.ref_textureCombination = patterns;
        run_frames(1);
        const std::string face = renderer.drawn_material(2).main_texture.name;
        const std::string uniform = renderer.drawn_material(0).main_texture.name;
        // The last letter names the pattern, so face_b with uniform_b passes and face_b with
        // uniform_c fails. Slot 2 holds the face, slot 0 the uniform.
        ASSERT_EQ(face.back(), uniform.back()) << face << " with " << uniform;
        seen.insert(face);
        // Its own instances: the shared material stays bare.
        EXPECT_TRUE(renderer.shared_material(0).main_texture.empty());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SmallActors, RandomisersWithOneTextureAlwaysPickItIntoTheirSlots) {
    GameObject& model = world.create_object("Terrorist");
    auto& renderer = model.add_component<SkinnedMeshRenderer>();
    renderer.set_material_count(5);
    auto& outfit = model.add_component<ChangeTerrorist_M>();
    // Lists of one entry take chance out of it, so the test can pin down which slot each texture
    // goes to: uniform 0, helmet 3, face 4.
    outfit.ref_helmet = {{"helmet"}};
    outfit.ref_face = {{"face"}};
    outfit.ref_uniform = {{"uniform"}};
    GameObject& other = world.create_object("Civilian");
    auto& other_renderer = other.add_component<SkinnedMeshRenderer>();
    other.add_component<Changematerial>().ref_textureCombination = {{"coat"}};
    // Both share one material in slot 0, which neither changes.
    other_renderer.set_shared_material(0, renderer.shared_material_handle(0));
    run_frames(1);
    EXPECT_EQ(renderer.drawn_material(0).main_texture.name, "uniform");
    EXPECT_EQ(renderer.drawn_material(3).main_texture.name, "helmet");
    EXPECT_EQ(renderer.drawn_material(4).main_texture.name, "face");
    EXPECT_EQ(other_renderer.drawn_material(0).main_texture.name, "coat");
    // Writing into the shared material would have dressed both models alike; it must stay bare
    // while each draws its own texture.
    EXPECT_TRUE(renderer.shared_material(0).main_texture.empty());
}

TEST_F(SmallActors, ArrowMoveScrollsItsOwnMaterialWithGameTime) {
    GameObject& arrow = world.create_object("Arrow");
    auto& renderer = arrow.add_component<MeshRenderer>();
    auto& mover = arrow.add_component<ArrowMove>();
    mover.rend = renderer;
    run_for(2.0);
    // The offset follows total game time at half a texture per second toward negative x, so after
    // about 2 s it is near -1.
    EXPECT_NEAR(renderer.drawn_material(0).main_texture_offset.x,
                -0.5f * static_cast<float>(world.time()), 1e-5f);
    EXPECT_EQ(renderer.drawn_material(0).main_texture_offset.y, 0.0f);
    EXPECT_EQ(renderer.shared_material(0).main_texture_offset, glm::vec2(0.0f));
}

TEST_F(SmallActors, DrawMiniMapDrawsItsTextureThroughItsMaterialAtFortySixty) {
    auto& map = world.create_object("MiniMap").add_component<DrawMiniMap>();
    map.miniMapTexture.name = "minimap";
    map.miniMapMaterial.shader = "Unlit/Texture";
    run_frames(1);
    // Running the overlay gathers the draws; exactly one is expected, so the map must not be drawn
    // twice.
    const auto& draws = world.service<Overlay>().run();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].rect, (ScreenRect{40.0f, 60.0f, 128.0f, 128.0f}));
    EXPECT_EQ(draws[0].texture, "minimap");
    ASSERT_TRUE(draws[0].material);
    EXPECT_EQ(draws[0].material->shader, "Unlit/Texture");
}

TEST_F(SmallActors, RootMotionOffHoldsRootMotionOffWhileItsStatePlays) {
    auto& animator = world.create_object("Mesh").add_component<Animator>();
    std::vector<std::string> errors;
    animator.set_controller(world.service<AnimatorLibrary>().find("Soldier", errors));
    ASSERT_TRUE(errors.empty());
    EXPECT_TRUE(animator.apply_root_motion);
    animator.set_trigger("canCrouchFire");
    run_frames(1);
    ASSERT_EQ(animator.current_state_name(), "Crouch with auto fire");
    EXPECT_FALSE(animator.apply_root_motion);
    // Leaving the state has to give root motion back; otherwise the soldier would stay without it
    // in later states.
    animator.set_trigger("canFire");
    run_frames(1);
    EXPECT_TRUE(animator.apply_root_motion);
}

TEST_F(SmallActors, TestTimeLogsWhileHeldAndCallsOutEveryTenSeconds) {
    auto& timer = world.create_object("Button").add_component<TestTime>();
    run_for(1.0);
    EXPECT_EQ(count(log(), LogLevel::debug, "I"), 0u);
    timer.pressedState();
    run_for(25.0);
    // Holding for 25 s passes the 10 s and 20 s marks, so two calls; the remaining 5 s give none.
    EXPECT_EQ(count(log(), LogLevel::error, "I AM HERE"), 2u);
    const std::size_t lines = count(log(), LogLevel::debug, "I");
    // One line a frame while held: 25 s at 60 frames make 1500. After the release the number must
    // not grow.
    EXPECT_EQ(lines, 25u * 60u);
    timer.unPressedState();
    run_for(1.0);
    EXPECT_EQ(count(log(), LogLevel::debug, "I"), lines);
}

TEST_F(SmallActors, TestForceFiresAPushedCopyOnKeyA) {
    GameObject& muzzle = world.create_object("Muzzle");
    muzzle.transform().set_position({1.0f, 2.0f, 3.0f});
    auto& force = world.create_object("Tester").add_component<TestForce>();
    force.Missile_Position = muzzle;
    force.Missile_Object = TemplateRef{"test/actors_Pushed"};
    world.service<Input>().press(Key::a);
    run_frames(1);
    // The copy is found by the template's name without its folder, with "(Clone)" added.
    GameObject* copy = world.find("actors_Pushed(Clone)");
    ASSERT_TRUE(copy);
    // The push must already show as speed along z in the frame of the key press.
    EXPECT_NEAR(copy->get_component<Rigidbody>()->velocity.z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace lf::test
