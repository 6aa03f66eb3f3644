// Ray casts, line casts, overlap spheres and clicks against colliders built in code.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace lf::test {
namespace {

using QueryTest = PhysicsTest;

// Places colliders at known spots, asks the physics for rays, lines, spheres or clicks, and
// compares the answers with distances worked out by hand. Many rays start at the origin and run
// along +z, as hit_name casts them, so a box's near face lies at its centre's z less half its
// depth. New colliders are found without running a frame, but a moved object needs a frame or
// sync_transforms before queries see its new pose. Clicks are checked through the events log that
// the recorders share.
TEST_F(QueryTest, ARayReachesExactlyItsMaximumDistance) {
    struct Case {
        float wall_distance;
        float reach;
        bool hit;
    };
    for (const Case c : {Case{600.0f, 600.0f, true}, Case{600.5f, 600.0f, false},
                         Case{599.0f, 600.0f, true}, Case{4999.0f, 600.0f, false}}) {
        // The box is 1 deep, so its centre goes half a unit further than the face: for a wall
        // distance of 600 it sits at 600.5 and its face is exactly at the reach.
        GameObject& wall = box("Wall", {0, 0, c.wall_distance + 0.5f}, {10, 10, 1});
        auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, c.reach);
        EXPECT_EQ(hit.has_value(), c.hit) << "wall at " << c.wall_distance;
        if (hit) {
            EXPECT_NEAR(hit->distance, c.wall_distance, 1e-3f);
        }
        // The removal takes a frame; without it this wall could still stand in the next case's
        // way.
        world.destroy(wall);
        run_frames(1);
    }
}

TEST_F(QueryTest, HitsGiveThePointNormalAndDistanceOfTheNearestSurface) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& tilted = box("Tilted", {0, 0, 10}, {2, 2, 2});
    tilted.transform().local_rotation = quat_from_euler_degrees({0, 45, 0});
    sphere("Ball", {5, 0, 0}, 1.0f);
    GameObject& pole = world.create_object("Pole");
    pole.transform().local_position = {-5, 0, 0};
    pole.add_component<CapsuleCollider>();  // radius 0.5, height 2, upright

    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // Half the diagonal of a 2 by 2 square is √2, so the turned box's edge is at about 8.586. The
    // ray at x 1 meets the slanted face 1 further on, at 9.586, because a face at 45 degrees
    // recedes as much in z as it goes sideways.
    const float corner = 10.0f - std::sqrt(2.0f);  // the box's edge faces the ray
    const Case cases[] = {
        {"Floor", {0, 5, 0}, {0, -1, 0}, {0, 0, 0}, {0, 1, 0}},
        {"Ball", {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {-1, 0, 0}},
        {"Pole", {0, 0.2f, 0}, {-1, 0, 0}, {-4.5f, 0.2f, 0}, {1, 0, 0}},
        {"Pole", {-5, 5, 0}, {0, -1, 0}, {-5, 1, 0}, {0, 1, 0}},
        {"Tilted", {1, 0.5f, 0}, {0, 0, 1}, {1, 0.5f, corner + 1}, {0.7071f, 0, -0.7071f}},
    };
    for (const Case& c : cases) {
        auto hit = physics().raycast(c.origin, c.direction * 3.0f);  // length does not matter
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->game_object().name(), c.name);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hit->point[i], c.point[i], 1e-3f) << c.name << " point " << i;
            EXPECT_NEAR(hit->normal[i], c.normal[i], 1e-3f) << c.name << " normal " << i;
        }
        // Measured in world units although the direction was three times too long: the floor is 5
        // away, not 5/3.
        EXPECT_NEAR(hit->distance, glm::distance(c.origin, c.point), 1e-3f) << c.name;
    }
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirstAndLinecastStopsAtItsEnd) {
    // Created out of order, so a list in order of creation would fail the comparison below.
    box("Far", {0, 0, 20}, {4, 4, 1});
    box("Near", {0, 0, 5}, {4, 4, 1});
    box("Middle", {0, 0, 10}, {4, 4, 1});
    std::vector<std::string> names;
    for (const RaycastHit& hit : physics().raycast_all({0, 0, 0}, {0, 0, 1}))
        names.push_back(hit.collider->game_object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle", "Far"}));
    // The nearest face is at 4.5, just past the end of this line.
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 4.4f}));
    // Cast backwards from z 12, it meets Middle's rear face at 10.5, hence the distance of 1.5;
    // Far lies behind the start.
    auto hit = physics().linecast({0, 0, 12}, {0, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Middle");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
}

TEST_F(QueryTest, LayerMasksFilterWhatQueriesSee) {
    GameObject& near = box("Near", {0, 0, 5}, {4, 4, 1});
    near.set_layer(8);
    box("Far", {0, 0, 10}, {4, 4, 1});
    GameObject& ignored = box("Ignored", {0, 0, 2}, {4, 4, 1});
    ignored.set_layer(LayerMask::ignore_raycast_layer);
    struct Case {
        LayerMask mask;
        const char* first;
    };
    // Along the ray come Ignored at 2, Near at 5 and Far at 10, so the name tells which layers the
    // mask let through. Far was given no layer and is found under layer 0.
    for (const Case c : {Case{LayerMask::default_raycast(), "Near"},
                         Case{LayerMask::all(), "Ignored"}, Case{LayerMask::of({0}), "Far"},
                         Case{LayerMask::of({8}), "Near"}, Case{LayerMask::none(), ""}}) {
        auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
        EXPECT_EQ(hit ? hit->collider->game_object().name() : "", c.first) << c.mask.bits();
    }
    // The sphere is wide enough to touch all three boxes, so the mask alone brings the count down
    // to one.
    EXPECT_EQ(physics().overlap_sphere({0, 0, 5}, 10.0f, LayerMask::of({8})).size(), 1u);
}

TEST_F(QueryTest, TriggersAreHitUnlessTheQueryLeavesThemOut) {
    box("Zone", {0, 0, 5}, {4, 4, 1}, true);
    box("Wall", {0, 0, 10}, {4, 4, 1});
    // hit_name leaves the trigger option at its default, which includes triggers.
    EXPECT_EQ(hit_name({0, 0, 0}), "Zone");
    auto solid =
        physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::all(), QueryTriggers::ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->game_object().name(), "Wall");
}

TEST_F(QueryTest, OverlapSphereReturnsEveryTouchingColliderOnce) {
    GameObject& player = world.create_object("Player");
    player.add_component<CapsuleCollider>();
    player.add_component<BoxCollider>().center = {0, 1, 0};
    player.add_component<SphereCollider>().center = {0, 2, 0};
    box("Crate", {3.2f, 0, 0}, {1, 1, 1});  // its face is 2.7 away
    sphere("Ball", {0, 0, 3.6f}, 0.5f);     // its surface is 3.1 away
    box("Far", {10, 0, 0}, {1, 1, 1});

    // A radius of 2 falls short of the crate at 2.7 and the ball at 3.1, leaving the player's
    // three colliders, each counted by itself. A radius of 3 adds the crate, and 3.2 the ball as
    // well.
    EXPECT_EQ(physics().overlap_sphere({0, 0, 0}, 2.0f).size(), 3u);
    std::vector<std::string> names;
    for (Collider* c : physics().overlap_sphere({0, 0, 0}, 3.0f))
        names.push_back(c->game_object().name());
    // Compared as a list, so the order of the results is checked too.
    EXPECT_EQ(names, (std::vector<std::string>{"Player", "Player", "Player", "Crate"}));
    EXPECT_EQ(physics().overlap_sphere({0, 0, 0}, 3.2f).size(), 5u);
    EXPECT_TRUE(physics().overlap_sphere({0, 0, -50}, 3.0f).empty());
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotThere) {
    GameObject& wall = box("Wall", {0, 0, 5}, {4, 4, 1});
    auto& collider = *wall.get_component<BoxCollider>();
    ASSERT_EQ(hit_name({0, 0, 0}), "Wall");

    collider.set_enabled(false);
    // No frame has run: switching a collider off or on shows in queries at once, unlike a move.
    EXPECT_EQ(hit_name({0, 0, 0}), "");
    EXPECT_TRUE(physics().overlap_sphere({0, 0, 5}, 1.0f).empty());
    collider.set_enabled(true);
    EXPECT_EQ(hit_name({0, 0, 0}), "Wall");

    GameObject& parent = world.create_object("Parent");
    wall.set_parent(&parent);
    // The wall itself stays active; it drops out because its parent is inactive.
    parent.set_active(false);
    EXPECT_EQ(hit_name({0, 0, 0}), "");
    parent.set_active(true);
    EXPECT_EQ(hit_name({0, 0, 0}), "Wall");

    world.destroy(wall);
    run_frames(1);
    EXPECT_EQ(hit_name({0, 0, 0}), "");
    // Parent has no collider, so the count must return to zero once the wall is gone.
    EXPECT_EQ(physics().collider_count(), 0u);
}

TEST_F(QueryTest, CollidersFollowTheirObjectsFromFrameToFrameWithScaleAndParents) {
    GameObject& wall = box("Wall", {0, 0, 5}, {2, 2, 1});
    ASSERT_EQ(hit_name({0, 0, 0}), "Wall");
    wall.transform().local_position = {10, 0, 5};
    // Poses are read once a frame: within this frame the wall is still where it was...
    EXPECT_EQ(hit_name({0, 0, 0}), "Wall");
    run_frames(1);
    // ...and from the next frame on it is where its object is.
    EXPECT_EQ(hit_name({0, 0, 0}), "");
    EXPECT_EQ(hit_name({10, 0, 0}), "Wall");

    wall.transform().local_scale = {1, 1, 4};  // now 4 deep: the near face is 2 from the centre
    physics().sync_transforms();               // seen at once when asked for
    // The face is now at 5 - 2 = 3; with the old depth of 1 it would be at 4.5.
    auto hit = physics().raycast({10, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-4f);

    GameObject& rig = world.create_object("Rig");
    wall.set_parent(&rig);
    // The rig is moved only after the wall is attached, so the wall must follow its parent from y
    // 0 to y 100 with its own local position untouched.
    rig.transform().local_position = {0, 100, 0};
    run_frames(1);
    EXPECT_EQ(hit_name({10, 0, 0}), "");
    EXPECT_EQ(hit_name({10, 100, 0}), "Wall");
}

TEST_F(QueryTest, ClickRunsOnClickOnTheHitObjectsEnabledBehavioursOnly) {
    GameObject& button = box("Button", {0, 0, 5}, {2, 2, 1});
    record(button);
    // A second recorder on the same object, writing to the same log: if the disabled one ran as
    // well, "Button click" would appear twice.
    Recorder& off = record(button);
    off.set_enabled(false);
    GameObject& behind = box("Behind", {0, 0, 8}, {2, 2, 1});
    record(behind);

    EXPECT_TRUE(physics().dispatch_click({0, 0, 0}, {0, 0, 1}, 100.0f));
    // The button's face is at 4.5, out of reach here, and the next ray goes straight up past it.
    // Neither may add to the log.
    EXPECT_FALSE(physics().dispatch_click({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(physics().dispatch_click({0, 0, 0}, {0, 1, 0}, 100.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"Button click"}));
}

TEST_F(QueryTest, DegenerateQueriesHitNothing) {
    box("Wall", {0, 0, 5}, {4, 4, 1});
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    // NaN makes every ordered comparison false, so a test for a negative reach alone would let it
    // through.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    EXPECT_FALSE(physics().raycast({0, 0, 5}, {0, 0, 1}));  // starts inside the wall
    EXPECT_FALSE(physics().linecast({1, 1, 1}, {1, 1, 1}));
    EXPECT_TRUE(physics().overlap_sphere({0, 0, 0}, std::nanf("")).empty());
}

}  // namespace
}  // namespace lf::test
