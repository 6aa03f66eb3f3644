/*
 * Feeds drags to a TouchLook through the input service, or straight to the component, and checks
 * the angles that result. Yaw turns the root object and pitch turns the camera below it, so both
 * transforms are read as well as the component's own values. A saved sensitivity has to be in the
 * preferences before the first frame, because that is when it is read.
 */
#include "kits/shooter/touch_look.h"

#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "tests/support/case_names.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

class TouchLookTest : public test::WorldTest {
  protected:
    TouchLook& rig() {
        GameObject& root = world.create_object("PlayerController");
        GameObject& camera = world.create_object("Camera", &root);
        auto& look = root.add_component<TouchLook>();
        look.camera = camera;
        return look;
    }
};

struct SavedCase {
    bool saved;
    float value;
    float expected;
};

// The value is part of the name only when one is saved, since the unsaved case ignores it.
std::string name_of(const SavedCase& c) {
    return c.saved ? "Saved" + test::case_name(c.value) : std::string("NotSaved");
}

void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << name_of(c);
}

class SensitivityTest : public TouchLookTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SensitivityTest, ReadsTheSavedSensitivityOnceForBothAxes) {
    if (GetParam().saved) prefs().set_float("Rotation_Sensitivity", GetParam().value);
    TouchLook& look = rig();
    run_frames(1);
    // The first frame has already read the setting. If it were read again, the drag below would
    // turn by 70 degrees instead of ten times the expected value.
    prefs().set_float("Rotation_Sensitivity", 7.0f);  // a change in mid-mission waits
    run_frames(1);

    Input& input = world.service<Input>();
    input.add_look({10.0f, 0.0f});
    run_frames(1);
    EXPECT_FLOAT_EQ(look.yaw(), 10.0f * GetParam().expected);
    EXPECT_FLOAT_EQ(look.pitch(), 0.0f);
    input.add_look({0.0f, -10.0f});  // a downward drag looks down
    run_frames(1);
    // Only pitch may move on the vertical drag; yaw must keep what the horizontal one gave it.
    // With nothing saved the sensitivity is 0.5, so each drag of 10 turns by 5 degrees.
    EXPECT_FLOAT_EQ(look.pitch(), 10.0f * GetParam().expected);
    EXPECT_FLOAT_EQ(look.yaw(), 10.0f * GetParam().expected);

    const float yaw = look.transform().euler_angles().y;
    const float pitch = look.camera->transform().euler_angles().x;
    EXPECT_NEAR(yaw, 10.0f * GetParam().expected, 1e-3f);
    EXPECT_NEAR(pitch, 10.0f * GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Saves, SensitivityTest,
                         ::testing::Values(SavedCase{false, 0.0f, 0.5f},
                                           SavedCase{true, 0.8f, 0.8f},
                                           SavedCase{true, 2.0f, 2.0f}),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(TouchLookTest, PitchStopsAtItsLimits) {
    TouchLook& look = rig();
    run_frames(1);
    look.look({0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(look.pitch(), look.max_pitch);
    // The second drag is much the larger, so it crosses the whole range from the upper limit to
    // the lower one.
    look.look({0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(look.pitch(), look.min_pitch);
}

}  // namespace
}  // namespace lf::shooter
