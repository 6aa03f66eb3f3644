// Cameras: rays through screen points, their inverse, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Casts rays through pixels of a 200 x 100 screen and compares them with offsets worked out by
// hand, then projects points on such rays back to pixels, and last switches cameras on and off to
// see which one is main. One posed camera from the fixture serves all three tests. Vectors are
// compared by component within a tolerance, as the rotation and projection leave small float
// errors.
void expect_near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public WorldTest {
  protected:
    // At (1, 2, 3), turned 90 degrees about up: it looks along +x, its right is -z.
    // A 90-degree field on a 200 x 100 screen: the corners lie at (+-2, +-1, 1) in view space.
    CameraTest() {
        // This object stays untagged, which the main camera test relies on.
        GameObject& holder = world.create_object("Eye");
        holder.transform().local_position = {1, 2, 3};
        holder.transform().set_local_euler_angles({0, 90, 0});
        camera = &holder.add_component<Camera>();
        camera->field_of_view = 90.0f;
        camera->near_clip_plane = 0.5f;
    }

    Camera* camera = nullptr;
};

TEST_F(CameraTest, RaysThroughTheCentreAndCornersFollowTheFieldOfViewAndAspect) {
    struct Case {
        const char* where;
        float x, y;
        glm::vec3 through;  // world offset of the ray's point at view depth 1
    };
    // Screen y runs downwards, so (0, 0) is the top left: view offset (-2, 1, 1). The camera's
    // right is world -z and its forward is +x, which turns that into (1, 1, 2).
    const Case cases[] = {
        {"centre", 100, 50, {1, 0, 0}},          {"top left", 0, 0, {1, 1, 2}},
        {"top right", 200, 0, {1, 1, -2}},       {"bottom left", 0, 100, {1, -1, 2}},
        {"bottom right", 200, 100, {1, -1, -2}}, {"right edge", 200, 50, {1, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Camera::Ray ray = camera->screen_point_to_ray(c.x, c.y, 200, 100);
        expect_near(ray.direction, glm::normalize(c.through));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane, not at the eye.
        expect_near(ray.origin, glm::vec3(1, 2, 3) + 0.5f * c.through);
    }
}

TEST_F(CameraTest, AWorldPointShowsWhereTheRayThroughItsScreenPointPasses) {
    for (const glm::vec2 point : {glm::vec2(100, 50), glm::vec2(0, 0), glm::vec2(37, 81),
                                  glm::vec2(199, 3), glm::vec2(150, 99)}) {
        SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
        const Camera::Ray ray = camera->screen_point_to_ray(point.x, point.y, 200, 100);
        const glm::vec3 along = ray.origin + 40.0f * ray.direction;
        const glm::vec3 shown = camera->world_to_screen_point(along, 200, 100);
        EXPECT_NEAR(shown.x, point.x, 1e-2f);
        EXPECT_NEAR(shown.y, point.y, 1e-2f);
        // The z returned is the depth along the view direction, +x here, not the distance from the
        // eye; off centre the two differ.
        EXPECT_NEAR(shown.z, glm::dot(along - glm::vec3(1, 2, 3), glm::vec3(1, 0, 0)), 1e-3f);
    }
    EXPECT_LT(camera->world_to_screen_point({-5, 2, 3}, 200, 100).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, TheMainCameraIsTheFirstUsableOneTaggedMainCameraElseTheFirstUsable) {
    EXPECT_EQ(Camera::main(), camera);

    GameObject& tagged = world.create_object("Player view");
    tagged.set_tag("MainCamera");
    Camera& player = tagged.add_component<Camera>();
    EXPECT_EQ(Camera::main(), &player) << "a tagged camera wins over an earlier untagged one";

    player.set_enabled(false);
    EXPECT_EQ(Camera::main(), camera) << "a disabled camera is not the main one";
    player.set_enabled(true);
    tagged.set_active(false);
    EXPECT_EQ(Camera::main(), camera) << "nor is one on an inactive object";
    // With the first camera disabled and the tagged one on an inactive object, none is usable and
    // the result is null.
    camera->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.set_active(true);
    EXPECT_EQ(Camera::main(world), &player);
}

}  // namespace
}  // namespace lf::test
