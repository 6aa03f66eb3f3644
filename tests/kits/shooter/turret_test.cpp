/*
 * Puts a fixed turret at the origin, places candidate bodies and a player object around it, and
 * lets time run past its wakes. On a wake the turret may take or drop a target, and between wakes
 * it fires if that target is within its angle. Tests read the target from the turret and the shots
 * from the casings its Shooter leaves behind. The player object only settles whether the turret
 * looks at all; what it aims at is a collider on the local player's layer.
 */
#include "kits/shooter/ai_turret.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/physics/collider.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/player_rig.h"
#include "kits/shooter/shooter.h"
#include "tests/support/case_names.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

// The turret's setting and the candidates' default layer share this value, and the test with the
// real rig needs the rig's default layer to match it too.
constexpr int player_layer = 8;

class TurretTest : public test::WorldTest {
  protected:
    // A turret at the origin facing +z; a shot shows as a casing.
    TurretTest() {
        GameObject& gun = world.create_object("Gun");
        turret = &gun.add_component<AITurret>();
        // With a wake every 0.5 s, a run of 0.51 s in the tests below ends just after the first
        // one.
        turret->wake_interval = 0.5f;
        turret->view_range = 30.0f;
        turret->fire_angle = 10.0f;
        turret->local_player_layer = player_layer;
        shooter = &gun.add_component<Shooter>();
        // A high rate makes shots show up within the short windows the tests look at.
        shooter->fire_rate = 60.0f;
        shooter->casing = TemplateRef{"test/shooter_Casing"};
        // shots() counts the casings still in the world, so it can serve as a running total only
        // if they are not removed in the meantime.
        shooter->casing_lifetime = 0.0f;
    }

    // A body that the turret can see: its top, one unit up, lies inside it.
    CapsuleCollider& candidate(const std::string& name, glm::vec3 at, int layer = player_layer) {
        GameObject& object = world.create_object(name);
        object.set_layer(layer);
        object.transform().set_position(at);
        auto& capsule = object.add_component<CapsuleCollider>();
        capsule.is_trigger = true;
        // The capsule is centred on its object, so a height of 3 reaches 1.5 up and takes in the
        // point one unit up.
        capsule.height = 3.0f;
        return capsule;
    }
    // The player's root object, with no collider of its own, at `at`.
    void player_at(glm::vec3 at) { world.create_object(player_name).transform().set_position(at); }
    int shots() const {
        int n = 0;
        world.each_object([&](GameObject& o) { n += o.name() == "shooter_Casing(Clone)"; });
        return n;
    }

    AITurret* turret = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(TurretTest, WakesToFindThenToDropItsTarget) {
    player_at({0.0f, 0.0f, -5.0f});
    CapsuleCollider& body = candidate("Trigger", {0.0f, 0.0f, 10.0f});
    // Wakes at 0.5, 1.0, 1.5 and 2.0 s: each window between two wakes is looked at inside.
    run_for(0.55);
    // Each pass begins about 0.05 s after a wake and ends 0.05 s after the next, with the checks
    // made 0.1 s before the pass ends. The turret takes the target at 0.5 s, lets it go at 1.0 s
    // although nothing has moved, and then repeats. The shot count must grow only in the windows
    // with a target.
    for (bool has : {true, false, true, false}) {
        const int before = shots();
        run_for(0.4);
        EXPECT_EQ(turret->target(), has ? &body : nullptr) << world.time();
        EXPECT_EQ(shots() > before, has) << world.time();
        run_for(0.1);
    }
}

struct PlayerDistanceCase {
    float distance;
    bool finds;
    float player_distance = 40.0f;  // the turret's own, from its template
};

// Distances are written in tenths because a test name cannot hold a decimal point: 39.9 within 40
// gives At399Within400. Rounding matters, since 39.9 has no exact float and plain truncation could
// give 398.
std::string name_of(const PlayerDistanceCase& c) {
    const auto tenths = [](float v) {
        return std::to_string(static_cast<int>(std::lround(v * 10.0f)));
    };
    return "At" + tenths(c.distance) + "Within" + tenths(c.player_distance);
}

void PrintTo(const PlayerDistanceCase& c, std::ostream* os) {
    *os << name_of(c);
}

class PlayerDistanceTest : public TurretTest,
                           public ::testing::WithParamInterface<PlayerDistanceCase> {};

TEST_P(PlayerDistanceTest, LooksOnlyWhileThePlayerIsNearerThanItsPlayerDistance) {
    // The view range is widened so that it cannot be what decides. The candidate stays 10 units in
    // front in every case and only the player's distance behind the turret changes.
    turret->view_range = 100.0f;
    turret->player_distance = GetParam().player_distance;
    player_at({0.0f, 0.0f, -GetParam().distance});
    candidate("Trigger", {0.0f, 0.0f, 10.0f});
    run_for(0.51);
    EXPECT_EQ(turret->has_target(), GetParam().finds);
}

// The limit itself is already too far: 39.9 finds a target and 40.0 does not. The last two cases
// move the limit to 60 and show the same edge there.
INSTANTIATE_TEST_SUITE_P(Distances, PlayerDistanceTest,
                         ::testing::Values(PlayerDistanceCase{10.0f, true},
                                           PlayerDistanceCase{39.9f, true},
                                           PlayerDistanceCase{40.0f, false},
                                           PlayerDistanceCase{60.0f, false},
                                           PlayerDistanceCase{59.9f, true, 60.0f},
                                           PlayerDistanceCase{60.0f, false, 60.0f}),
                         [](const auto& info) { return name_of(info.param); });

// The candidate is in range and in front, as in the tests that find one; only the player object is
// lacking.
TEST_F(TurretTest, NoPlayerNoTarget) {
    candidate("Trigger", {0.0f, 0.0f, 10.0f});
    run_for(0.51);
    EXPECT_FALSE(turret->has_target());
}

class NeverTargetTest : public TurretTest, public ::testing::WithParamInterface<const char*> {};

// The three names have the turret's name alone, at the start and in the middle, so it has to be
// matched anywhere within the object's name.
TEST_P(NeverTargetTest, PassesOverWhateverIsNamedLikeATurret) {
    player_at({0.0f, 0.0f, -5.0f});
    candidate(GetParam(), {0.0f, 0.0f, 8.0f});
    run_for(0.51);
    EXPECT_FALSE(turret->has_target());
    run_for(1.0);
    EXPECT_EQ(shots(), 0);

    // Behind it, something else is taken.
    CapsuleCollider& other = candidate("Trigger", {3.0f, 0.0f, 12.0f});
    run_for(0.5);
    EXPECT_EQ(turret->target(), &other);
}

INSTANTIATE_TEST_SUITE_P(Names, NeverTargetTest,
                         ::testing::Values("SimpleAITurret", "SimpleAITurret(Clone)",
                                           "Enemy_SimpleAITurret_2"),
                         [](const auto& info) { return test::case_name(info.param); });

// Each candidate but the last two fails for a reason: the wrong layer, another body in the way, or
// 35 units against a view range of 30. The last two are equally far, about 11.2 units, so it is
// the order of creation that decides and not the distance.
TEST_F(TurretTest, TakesTheFirstCandidateInSightOnTheLocalPlayersLayer) {
    player_at({0.0f, 0.0f, -5.0f});
    candidate("OtherLayer", {0.0f, 0.0f, 6.0f}, 0);
    candidate("Hidden", {0.0f, 0.0f, 20.0f});  // behind OtherLayer's body
    candidate("TooFar", {0.0f, 0.0f, 35.0f});
    CapsuleCollider& seen = candidate("Seen", {5.0f, 0.0f, 10.0f});
    candidate("SeenLater", {-5.0f, 0.0f, 10.0f});
    run_for(0.51);
    EXPECT_EQ(turret->target(), &seen);
}

struct AngleCase {
    float degrees;  // of the target off the turret's forward, horizontally
    float height;
    bool fires;
};

std::string name_of(const AngleCase& c) {
    return "Degrees" + test::case_name(c.degrees) + "Height" + test::case_name(c.height);
}

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << name_of(c);
}

class FireAngleTest : public TurretTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(FireAngleTest, FiresOnlyWithinItsFireAngle) {
    player_at({0.0f, 0.0f, -5.0f});
    // Puts the target on a circle of radius 10 around the turret, with the angle measured from +z
    // toward +x.
    const float a = glm::radians(GetParam().degrees);
    candidate("Trigger", {10.0f * std::sin(a), GetParam().height, 10.0f * std::cos(a)});
    run_for(0.51);
    // The target must be found in every case, even at 90 degrees to the side, so that a lack of
    // shots can only come from the angle.
    ASSERT_TRUE(turret->has_target());
    // Ends at about 0.81 s, before the wake at 1.0 s that would drop the target.
    run_for(0.3);
    EXPECT_EQ(shots() > 0, GetParam().fires);
}

// The cases lie on both sides of the limit of 10 degrees and to both hands. In the last one the
// target is about 31 degrees up, which would be too much if height were counted, but only 5
// degrees to the side.
INSTANTIATE_TEST_SUITE_P(Angles, FireAngleTest,
                         ::testing::Values(AngleCase{0.0f, 0.0f, true}, AngleCase{9.0f, 0.0f, true},
                                           AngleCase{-9.0f, 0.0f, true},
                                           AngleCase{11.0f, 0.0f, false},
                                           AngleCase{-30.0f, 0.0f, false},
                                           AngleCase{90.0f, 0.0f, false},
                                           AngleCase{5.0f, 6.0f, true}),  // height plays no part
                         [](const auto& info) { return name_of(info.param); });

TEST_F(TurretTest, NeverTurns) {
    player_at({0.0f, 0.0f, -5.0f});
    // About 69 degrees off forward, so the turret would have to turn before it could fire. Two
    // seconds take in several wakes, and neither its rotation nor the shot count may change.
    candidate("Trigger", {8.0f, 0.0f, 3.0f});
    const glm::quat facing = turret->transform().rotation();
    run_for(2.0);
    EXPECT_EQ(turret->transform().rotation(), facing);
    EXPECT_EQ(shots(), 0);
}

// Uses the real rig in place of the stand-alone player and candidate: the root is what the turret
// measures its distance to, and the child trigger is what it takes as its target.
TEST_F(TurretTest, FindsThePlayerRigsTrigger) {
    GameObject& rig = build_player_rig(world);
    rig.transform().set_position({0.0f, 0.0f, 12.0f});
    run_for(0.51);
    ASSERT_TRUE(turret->has_target());
    EXPECT_EQ(&turret->target()->game_object(), rig.find_child("Trigger"));
}

}  // namespace
}  // namespace lf::shooter
