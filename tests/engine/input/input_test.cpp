// Input as game code sees it frame by frame: keys pressed, held and released, the back key,
// taps delivered once, look movement consumed each frame, and the tap's ray through the camera.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Runs a check from update(), where game code reads input.
struct Probe : Behaviour {
    // Tests set lambdas here that capture their locals by reference, so no frame may run once
    // those locals are gone.
    std::function<void()> on_update;
    void update() override {
        // Calling an empty std::function throws, and some tests run frames without setting a
        // check.
        if (on_update) on_update();
    }
};

class InputTest : public WorldTest {
  protected:
    // Asking for the service here makes sure it exists before the first frame. The world belongs
    // to the base class, so it is already constructed when this reference is bound.
    InputTest() : input(world.service<Input>()) {
        probe = &world.create_object("Probe").add_component<Probe>();
    }

    Input& input;
    Probe* probe = nullptr;
};

// Events sent between two steps are seen by the next update. Each step adds one row to the list,
// so comparing whole lists also checks that update ran once per step.
TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    probe->on_update = [&] {
        seen.push_back({input.key_down(Key::a), input.key(Key::a), input.key_up(Key::a)});
        // By name, the same key in any spelling.
        EXPECT_EQ(input.key_down("A"), input.key_down(Key::a));
        EXPECT_EQ(input.key("a"), input.key(Key::a));
    };

    input.press(Key::a);
    world.step(frame_seconds);
    input.press(Key::a);  // repeats while held do not go down again
    world.step(frame_seconds);
    input.release(Key::a);
    world.step(frame_seconds);
    // Releasing a key that is not held gives no second up edge; the fourth row is all false.
    input.release(Key::a);
    world.step(frame_seconds);
    input.press(Key::a);  // pressed and let go between two frames: both edges, not held
    input.release(Key::a);
    world.step(frame_seconds);

    const std::vector<Seen> expected{{true, true, false},
                                     {false, true, false},
                                     {false, false, true},
                                     {false, false, false},
                                     {true, false, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(input.key_down(Key::b)) << "other keys stay untouched";
}

TEST_F(InputTest, KeysAreNamedAsTheGameNamesThem) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Names ignore case. Digits also go by "Alpha7", and "back" is a second name for Escape. The
    // "arrow" ending belongs to the four directions alone, so "spacearrow" and a bare "arrow" give
    // no key.
    const Case cases[] = {
        {"a", Key::a},
        {"Z", Key::z},
        {"0", Key::digit0},
        {"Alpha7", Key::digit7},
        {"space", Key::space},
        {"Escape", Key::escape},
        {"back", Key::escape},
        {"UpArrow", Key::up},
        {"right", Key::right},
        {"alphaa", {}},
        {"spacearrow", {}},
        {"arrow", {}},
        {"", {}},
        {"enter", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key_from_name(c.name), c.key);
        if (c.key) {
            // key_name must give a name that key_from_name reads back as the same key, whichever
            // spelling the case used.
            EXPECT_EQ(key_from_name(key_name(*c.key)), c.key) << "its own name";
        }
    }
    // An unknown name throws instead of reading as "not pressed", so a typing mistake in game code
    // cannot pass unnoticed.
    EXPECT_THROW(input.key_down("Spcae"), std::invalid_argument);
}

TEST_F(InputTest, TheBackKeyArrivesAsEscape) {
    std::vector<bool> seen;
    probe->on_update = [&] {
        seen.push_back(input.back_pressed());
        EXPECT_EQ(input.back_pressed(), input.key_down(Key::escape));
    };
    input.press_back();
    run_frames(2);
    // The back key and Escape share one held state. Without this release the next press would
    // count as a repeat and give no new edge in the third frame.
    input.release_back();
    input.press(Key::escape);
    run_frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(InputTest, ATapIsDeliveredInTheNextFrameOnly) {
    std::vector<std::vector<glm::vec2>> seen;
    int frame = 0;
    probe->on_update = [&] {
        seen.push_back(input.taps());
        // Runs after the frame's taps have been recorded. The tap made in the second frame must
        // therefore show up in the third row, not in the second.
        EXPECT_EQ(input.tapped(), !input.taps().empty());
        // A tap made during a frame waits for the next one.
        if (++frame == 2) input.tap_at(7, 8);
    };
    input.tap_at(10, 20);
    input.tap_at(30, 40);
    run_frames(4);

    const std::vector<std::vector<glm::vec2>> expected{{{10, 20}, {30, 40}}, {}, {{7, 8}}, {}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(input.pointer_position(), glm::vec2(7, 8)) << "the pointer stays at the last tap";
}

// The two movements before the first frame add up to (2.5, 2). The second frame reads zero, so a
// movement is neither lost nor counted twice.
TEST_F(InputTest, LookMovementIsSummedOverAFrameAndConsumedByIt) {
    std::vector<glm::vec2> seen;
    probe->on_update = [&] { seen.push_back(input.look_delta()); };
    input.add_look({2, -1});
    input.add_look({0.5f, 3});
    run_frames(2);
    input.add_look({-4, 0});
    run_frames(1);
    EXPECT_EQ(seen, (std::vector<glm::vec2>{{2.5f, 2}, {0, 0}, {-4, 0}}));
}

// A paused game must still react, for instance in a menu. Both events arrive in the first frame at
// scale zero and are gone in the second, so their edges end with the frame and not with game time.
TEST_F(InputTest, InputRunsWhileGameTimeIsStopped) {
    world.set_time_scale(0.0f);
    std::vector<bool> seen;
    probe->on_update = [&] { seen.push_back(input.key_down(Key::escape) && input.tapped()); };
    input.press_back();
    input.tap_at(1, 1);
    run_frames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, TheScreenIsWideByDefaultAndRefusesAnEmptySize) {
    EXPECT_EQ(input.screen_width(), 1280);
    EXPECT_EQ(input.screen_height(), 720);
    input.set_screen_size(720, 1280);
    EXPECT_EQ(input.screen_width(), 720);
    // The height of 100 is valid by itself, but it must not be stored when the width is refused;
    // the last check would catch that.
    EXPECT_THROW(input.set_screen_size(0, 100), std::invalid_argument);
    EXPECT_THROW(input.set_screen_size(100, -1), std::invalid_argument);
    EXPECT_EQ(input.screen_height(), 1280) << "a refused size changes nothing";
}

TEST_F(InputTest, ATapCastsItsRayThroughTheMainCamera) {
    input.tap_at(640, 360);
    run_frames(1);
    // The tap was delivered, but there was no camera to cast it through, so the optional stays
    // empty.
    EXPECT_FALSE(input.last_tap_ray().has_value()) << "no camera, no ray";

    GameObject& eye = world.create_object("Eye");
    eye.set_tag("MainCamera");
    eye.transform().local_position = {0, 1.5f, 0};
    eye.transform().set_local_euler_angles({0, 180, 0});  // looking along -z
    eye.add_component<Camera>();
    input.set_screen_size(800, 600);
    input.tap_at(400, 300);
    run_frames(1);
    // Fatal on failure, because reading an empty optional is undefined. The tap at the centre of
    // the 800 x 600 screen must give a ray straight along the camera's view, starting at its
    // height.
    ASSERT_TRUE(input.last_tap_ray().has_value());
    const Camera::Ray ray = *input.last_tap_ray();
    EXPECT_NEAR(ray.direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.z, -1.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.y, 1.5f, 1e-5f);

    input.tap_at(800, 0);  // the top right corner of this screen, not of a 1280 x 720 one
    run_frames(1);
    // Computed with the size passed explicitly, so the check fails if the tap was mapped with the
    // default size.
    const glm::vec3 expected =
        world.find("Eye")->get_component<Camera>()->screen_point_to_ray(800, 0, 800, 600).direction;
    EXPECT_NEAR(input.last_tap_ray()->direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(input.last_tap_ray()->direction.y, expected.y, 1e-5f);
    EXPECT_LT(input.last_tap_ray()->direction.x, 0.0f) << "right of a camera facing -z is -x";
}

// Counts the clicks on its object's collider.
struct Clickable : Behaviour {
    int clicks = 0;
    void on_click() override { ++clicks; }
};

// The camera is not rotated and looks along +z at a box of the same height. Its reach decides by
// the near face at 4.5: a far plane of 4.4 ends before it, while 4.9 touches it even though the
// box's centre at 5 lies beyond.
TEST_F(InputTest, ATapClicksTheColliderUnderItOnceWithinTheCamerasReach) {
    struct Case {
        const char* what;
        float x, y, far_clip;
        int clicks;
    };
    // A unit box 5 units ahead of the camera: its near face is 4.5 units away.
    const Case cases[] = {
        {"centre", 640, 360, 1000, 1},
        {"corner", 0, 0, 1000, 0},
        {"beyond the far plane", 640, 360, 4.4f, 0},
        {"just within it", 640, 360, 4.9f, 1},
    };
    GameObject& eye = world.create_object("Eye");
    eye.transform().local_position = {0, 1.5f, 0};
    Camera& camera = eye.add_component<Camera>();
    GameObject& target = world.create_object("Target");
    target.transform().local_position = {0, 1.5f, 5};
    target.add_component<BoxCollider>();
    Clickable& clickable = target.add_component<Clickable>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.far_clip_plane = c.far_clip;
        // Camera, box and counter are shared by all cases, so the count starts again for each one.
        clickable.clicks = 0;
        // Starts at -1, a count no case expects, so the check also fails if update never ran.
        int clicks_seen_by_update = -1;
        // Copies the count as update sees it. A click delivered after update would leave 0 here,
        // although the final count were right.
        probe->on_update = [&] { clicks_seen_by_update = clickable.clicks; };
        input.tap_at(c.x, c.y);
        run_frames(1);
        EXPECT_EQ(clicks_seen_by_update, c.clicks) << "clicked before the frame's update";
        // Two more frames without a new tap: the count must not grow.
        run_frames(2);
        EXPECT_EQ(clickable.clicks, c.clicks) << "one click per tap";
    }
}

}  // namespace
}  // namespace lf::test
