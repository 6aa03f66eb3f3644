/*
 * Checks two actors in scenes built by hand: a missile that flies to a target object in physics
 * steps, and a laser that draws a beam up to the surface ahead and lays a marker circle on it. The
 * missile tests set step and compare positions with the target's. The laser tests put box
 * colliders in the beam's way, run frames and read the end of the line and the circle's renderer.
 */
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/actors/LaserScript.h"
#include "game/actors/Trigger_Missile.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class MissileTest : public WorldTest {
  protected:
    MissileTest() {
        target = &world.create_object("PlayerControllerPOS");
        target->transform().set_position({0.0f, 0.0f, 10.0f});
        GameObject& body = world.create_object("Missile");
        flame = &world.create_object("Flame", &body);
        // Starts dark, so that a lit flame must be the missile's doing.
        flame->set_active(false);
        missile = &body.add_component<Trigger_Missile>();
        missile->Missile_Particle = *flame;
    }
    glm::vec3 at() const { return missile->transform().position(); }

    GameObject* target = nullptr;
    GameObject* flame = nullptr;
    Trigger_Missile* missile = nullptr;
};

TEST_F(MissileTest, FliesStepUnitsPerSecondAndLandsExactlyOnTheTarget) {
    missile->step = 20.0f;  // 0.4 units a physics step
    // Turned by one radian away from the target, yet x stays 0 and the rotation is unchanged: the
    // flight follows the target's position, not the missile's facing.
    missile->transform().set_rotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::quat facing = missile->transform().rotation();
    run_for(0.1);
    // The expected distance comes from the physics steps really run, because frames and fixed
    // steps don't line up; five steps, for example, make 2 units.
    EXPECT_NEAR(at().z, 0.4f * static_cast<float>(world.fixed_time() / World::fixed_step), 1e-4f);
    EXPECT_NEAR(at().x, 0.0f, 1e-6f);
    // 10 units are 25 steps; the last lands on the target, not past it, and stays there.
    run_for(0.6);
    // Compared exactly: adding 0.4 over and over would leave a rounding error, so the last step
    // has to end on the target itself.
    EXPECT_EQ(at(), target->transform().position());
    run_for(0.5);
    EXPECT_EQ(at(), target->transform().position());
    EXPECT_EQ(missile->transform().rotation(), facing);
}

TEST_F(MissileTest, ALastStepShorterThanOneStepsTravelEndsOnTheTarget) {
    missile->step = 20.0f;
    // Only 0.1 units remain against 0.4 a step, so a full step would overshoot to 10.3.
    missile->transform().set_position({0.0f, 0.0f, 9.9f});
    run_frames(3);
    EXPECT_EQ(at(), glm::vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(MissileTest, StepZeroStaysAndNoTargetMeansNoFlight) {
    run_for(1.0);
    EXPECT_EQ(at(), glm::vec3(0.0f));
    missile->step = 5.0f;
    // With a speed set, the inactive target is now the sole thing holding the missile back; it
    // sets off once the target is active again.
    target->set_active(false);
    run_for(1.0);
    EXPECT_EQ(at(), glm::vec3(0.0f));
    target->set_active(true);
    run_for(0.2);
    EXPECT_GT(at().z, 0.0f);
}

TEST_F(MissileTest, LightsItsFlameEachTimeItBecomesActive) {
    // The second round shows that the flame is lit at each activation and not just at the first.
    for (int time = 0; time < 2; ++time) {
        flame->set_active(false);
        missile->game_object().set_active(false);
        EXPECT_FALSE(flame->active_self());
        missile->game_object().set_active(true);
        EXPECT_TRUE(flame->active_self()) << time;
    }
}

class LaserTest : public WorldTest {
  protected:
    LaserTest() {
        GameObject& gun = world.create_object("LaserGun");
        laser = &gun.add_component<LaserScript>();
        laser->laserTexture = TextureRef{"laser"};
        GameObject& circle = world.create_object("LaserCircle");
        circle.add_component<MeshRenderer>().primitive = Primitive::quad;
        laser->laserCircle = circle;
    }
    // A wall across the beam whose near face is `distance` ahead.
    GameObject& wall_at(float distance) {
        GameObject& wall = world.create_object("Wall");
        // The box is 1 deep and placed by its centre, so half its depth is added: a distance of 5
        // puts the centre at 5.5 and the near face at 5.
        wall.transform().set_position({0.0f, 0.0f, distance + 0.5f});
        wall.add_component<BoxCollider>().size = {10.0f, 10.0f, 1.0f};
        return wall;
    }
    // The fixture adds no LineRenderer, so this relies on LaserScript having provided one; the
    // tests call it after running frames.
    LineRenderer& beam() { return *laser->game_object().get_component<LineRenderer>(); }
    bool circle_shown() { return laser->laserCircle->get_component<MeshRenderer>()->enabled(); }

    LaserScript* laser = nullptr;
};

TEST_F(LaserTest, SetsUpItsOwnThinRedAdditiveBeamInLocalSpace) {
    run_frames(1);
    LineRenderer& line = beam();
    EXPECT_FALSE(line.use_world_space);
    EXPECT_EQ(line.position_count(), 2u);
    EXPECT_EQ(line.position(0), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(line.start_width, 0.03f);
    EXPECT_FLOAT_EQ(line.end_width, 0.03f);
    EXPECT_EQ(line.start_color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(line.end_color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(line.drawn_material(0).shader, "Particles/Additive");
    EXPECT_EQ(line.drawn_material(0).main_texture.name, "laser");
}

struct ReachCase {
    float wall;
    bool hit;
};

// Tenths keep 599.5 and 600.5 apart, as "At5995" and "At6005". Both are exact in a float, so plain
// truncation is enough here.
std::string name_of(const ReachCase& c) {
    return "At" + std::to_string(static_cast<int>(c.wall * 10));
}

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << name_of(c);
}

class LaserReach : public LaserTest, public ::testing::WithParamInterface<ReachCase> {};

// The probe reaches 600 units, but a miss draws the beam 5000 long, so a wall at 2000 is drawn
// through and shows no circle.
TEST_P(LaserReach, EndsAtASurfaceWithinSixHundredElseDrawsFiveThousand) {
    wall_at(GetParam().wall);
    run_frames(2);
    const bool hit = GetParam().hit;
    // The line is in local space and the gun stands unturned at the origin, so the end's z is the
    // distance to the wall.
    EXPECT_NEAR(beam().position(1).z, hit ? GetParam().wall : 5000.0f, 1e-3f);
    EXPECT_EQ(beam().position(1).x, 0.0f);
    EXPECT_EQ(circle_shown(), hit);
    if (hit) {
        EXPECT_NEAR(laser->laserCircle->transform().position().z, GetParam().wall, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, LaserReach,
                         ::testing::Values(ReachCase{5.0f, true}, ReachCase{599.5f, true},
                                           ReachCase{600.5f, false}, ReachCase{2000.0f, false}),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(LaserTest, TheCircleLiesOnTheSurfaceItsUpAlongTheNormal) {
    // Pointing down at the floor: the marker lies flat, unrotated.
    laser->transform().set_position({0.0f, 5.0f, 0.0f});
    // A quarter turn about x takes forward from +z to -y, straight down. The floor's top lies at y
    // = 0, 5 units below.
    laser->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    GameObject& floor = world.create_object("Floor");
    floor.transform().set_position({0.0f, -0.5f, 0.0f});
    floor.add_component<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    run_frames(2);
    const glm::quat flat = laser->laserCircle->transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(flat, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
    // At a wall ahead: its up points back out of the wall.
    laser->transform().set_position({0.0f, 1.0f, 0.0f});
    laser->transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    wall_at(8.0f);
    run_frames(2);
    const glm::vec3 up = laser->laserCircle->transform().up();
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    EXPECT_NEAR(beam().position(1).z, 8.0f, 1e-3f);
}

TEST_F(LaserTest, AMissAfterAHitHidesTheCircleAgain) {
    GameObject& wall = wall_at(10.0f);
    run_frames(2);
    EXPECT_TRUE(circle_shown());
    wall.set_active(false);
    // The same gun has already shown the circle, so the miss must switch it off actively and
    // lengthen the beam again within one frame.
    run_frames(1);
    EXPECT_FALSE(circle_shown());
    EXPECT_FLOAT_EQ(beam().position(1).z, 5000.0f);
}

}  // namespace
}  // namespace lf::test
