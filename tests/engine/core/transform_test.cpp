// Transform: Euler angles in the scenes' convention, and points through rotated, scaled parents.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Compares component by component. Angles read back in degrees are checked with a wider tolerance
// of 2e-2, passed by the caller.
void expect_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q and -q are one rotation.
void expect_same_rotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or
    // -1 means no difference in rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformTest : public WorldTest {};

// Angles come back in the range from 0 to 360: -30 reads as 330 and 375 as 15. Every pitch here
// stays less than 90 degrees from level, where a rotation has just one such set of angles.
TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 0, 0}}, Case{{30, 0, 0}, {30, 0, 0}}, Case{{0, 45, 0}, {0, 45, 0}},
          Case{{0, 0, 60}, {0, 0, 60}}, Case{{10, 20, 30}, {10, 20, 30}},
          Case{{-30, -45, -60}, {330, 315, 300}}, Case{{350, 200, 10}, {350, 200, 10}},
          Case{{80, 170, 275}, {80, 170, 275}}, Case{{0, 360 + 15, 0}, {0, 15, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        GameObject& object = world.create_object("Object");
        object.transform().set_euler_angles(c.in);
        expect_near(object.transform().euler_angles(), c.out, 2e-2f);
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same axis, so many pairs describe one
// rotation. The angles may come back different from the ones put in; the test therefore compares
// the rotations they build, not the numbers.
TEST_F(TransformTest, EulerAnglesAtStraightUpOrDownKeepTheRotation) {
    for (const glm::vec3& in :
         {glm::vec3(90, 30, 0), glm::vec3(-90, 0, 40), glm::vec3(90, 20, 50)}) {
        SCOPED_TRACE(testing::Message() << in.x << ", " << in.y << ", " << in.z);
        const glm::quat q = quat_from_euler_degrees(in);
        expect_same_rotation(quat_from_euler_degrees(euler_degrees_from_quat(q)), q);
    }
}

// Unrotated, forward is +z and up is +y. A positive yaw turns forward towards +x, a positive pitch
// turns it down, and a positive roll turns up towards -x.
TEST_F(TransformTest, EulerAnglesComposeAsYawThenPitchThenRoll) {
    GameObject& object = world.create_object("Object");
    object.transform().set_euler_angles({0, 90, 0});
    expect_near(object.transform().forward(), {1, 0, 0});
    object.transform().set_euler_angles({90, 0, 0});
    expect_near(object.transform().forward(), {0, -1, 0});
    // Pitch applies in the yawed frame: looking down 45 degrees while facing +x.
    object.transform().set_euler_angles({45, 90, 0});
    // Tells the order apart. Pitching +z by 45 gives (0, -0.7071, 0.7071), and the yaw of 90 then
    // turns that to (0.7071, -0.7071, 0). With the yaw first, forward would lie on the pitch axis
    // and stay at (1, 0, 0).
    expect_near(object.transform().forward(), {0.7071f, -0.7071f, 0});
    object.transform().set_euler_angles({0, 0, 90});
    expect_near(object.transform().up(), {-1, 0, 0});
}

TEST_F(TransformTest, WorldEulerAnglesUnderARotatedParent) {
    GameObject& parent = world.create_object("Parent");
    parent.transform().set_local_euler_angles({0, 120, 0});
    GameObject& child = world.create_object("Child", &parent);
    // set_euler_angles takes world angles, so the child's local rotation has to cancel the
    // parent's yaw of 120 for the same values to be read back.
    child.transform().set_euler_angles({10, 20, 30});
    expect_near(child.transform().euler_angles(), {10, 20, 30}, 2e-2f);
    expect_same_rotation(child.transform().rotation(), quat_from_euler_degrees({10, 20, 30}));
}

TEST_F(TransformTest, PointsGoThroughTheParentsRotationAndScale) {
    GameObject& parent = world.create_object("Parent");
    parent.transform().local_position = {1, 2, 3};
    parent.transform().set_local_euler_angles({0, 90, 0});
    parent.transform().local_scale = {2, 2, 2};
    GameObject& child = world.create_object("Child", &parent);
    child.transform().local_position = {1, 0, 0};
    child.transform().local_scale = {1, 3, 1};

    // Yaw 90 turns +x into -z.
    expect_near(child.transform().position(), {1, 2, 1});
    // Through the child first: y is scaled to 3 and the local position added, giving (1, 3, 0).
    // The parent doubles that to (2, 6, 0), its yaw turns it to (0, 6, -2), and adding (1, 2, 3)
    // ends at (1, 8, 1).
    expect_near(child.transform().transform_point({0, 1, 0}), {1, 8, 1});
    expect_near(child.transform().inverse_transform_point({1, 8, 1}), {0, 1, 0});

    // Uneven parent scale over a rotated child shears space, which no single rotation and scale
    // can express. The inverse holds only if it undoes the levels one by one, outermost first.
    parent.transform().local_scale = {2, 1, 0.5f};
    child.transform().set_local_euler_angles({30, 0, 45});
    for (const glm::vec3& p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-4, 0.5f, 7)}) {
        expect_near(child.transform().inverse_transform_point(child.transform().transform_point(p)),
                    p);
        // Taking the child's world position back into the parent's space must give exactly the
        // stored local position.
        expect_near(parent.transform().inverse_transform_point(child.transform().position()),
                    child.transform().local_position);
    }
}

TEST_F(TransformTest, SettingWorldPositionAndRotationUnderAParent) {
    GameObject& parent = world.create_object("Parent");
    parent.transform().local_position = {5, 0, 0};
    parent.transform().set_local_euler_angles({0, 90, 0});
    parent.transform().local_scale = {2, 2, 2};
    GameObject& child = world.create_object("Child", &parent);
    child.transform().set_position({0, 1, 0});
    expect_near(child.transform().position(), {0, 1, 0});
    // The offset from the parent is (-5, 1, 0). Undoing the yaw of 90 gives (0, 1, -5), and
    // dividing by the scale of 2 gives (0, 0.5, -2.5).
    expect_near(child.transform().local_position, {0, 0.5f, -2.5f});
    const glm::quat wanted = quat_from_euler_degrees({0, 0, 45});
    // A world rotation as well: the parent's yaw must be taken out of what the child stores.
    child.transform().set_rotation(wanted);
    expect_same_rotation(child.transform().rotation(), wanted);
}

}  // namespace
}  // namespace lf::test
