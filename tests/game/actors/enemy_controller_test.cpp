/*
 * Drives EnemyController soldiers through a stepped world and checks when they relocate, aim,
 * launch missiles and die. A test spawns a soldier from a template, usually with a list of points,
 * steps frames, then reads its animator state, nav agent and public fields. The currentTime field
 * ties the relocation tests together: it takes the start time in the first frame and a new value
 * at a relocation, so a change in it marks a move. The parameterised suites build their test names
 * and failure output from the same name_of overloads.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/EnemyController.h"
#include "kits/weapons/missile_launcher.h"
#include "tests/game/actors/soldier_fixture.h"

namespace lf::test {
namespace {

constexpr const char* rifleman = "test/actors_Soldier";
constexpr const char* rocket_gunner = "test/Police_Rocket_Gunner";
// Unlike the rifleman, a soldier of this kind is expected to stay in Idle even with points to go
// to.
constexpr const char* guard = "test/actors_Guard";

// With the soldier spawned at the origin, the first walk is 4 units and the later ones between the
// points are 8.
const std::vector<glm::vec3> two_points{{4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}};

using SoldierStates = SoldierTest;

// The expected outcome sits next to the distance because the limit is strict: 34.9 against 35
// engages, exactly 35.0 does not.
struct RangeCase {
    float distance;
    bool engaged;
    float engageDistance = 35.0f;  // the soldier's own, from its template
};

// Tenths of a unit keep 34.9 and 35.0 apart and avoid a dot, which GoogleTest names may not
// contain: 34.9 gives "At349Within35". Rounding matters, since 34.9f * 10 could fall just under
// 349 and be cut to 348.
std::string name_of(const RangeCase& c) {
    return "At" + std::to_string(static_cast<int>(std::lround(c.distance * 10.0f))) + "Within" +
           std::to_string(static_cast<int>(c.engageDistance));
}

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << name_of(c);
}

class EngagementRange : public SoldierTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(EngagementRange, StandsByAtItsEngageDistanceOrMoreAndNeverRelocates) {
    place_player({0.0f, 0.0f, GetParam().distance});
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, two_points);
    soldier.engageDistance = GetParam().engageDistance;
    // The 8 s hold plus half a second of walking, enough to be more than 0.5 units away from the
    // spawn point.
    run_for(8.5);
    const bool engaged = GetParam().engaged;
    // Engaged, it is on its way to point 1; standing by, it has not left its spawn point.
    EXPECT_EQ(animator(soldier).current_state_name(),
              std::string(engaged ? "Run with carbine aimed" : "Idle"));
    EXPECT_EQ(glm::length(where(soldier)) > 0.5f, engaged);
    EXPECT_EQ(agent(soldier).has_path(), engaged);
    if (!engaged) {
        // Two further 8 s periods pass, so a soldier that merely started late would be caught
        // here.
        run_for(20.0);
        EXPECT_LT(glm::length(where(soldier)), 1e-4f);
        EXPECT_EQ(animator(soldier).current_state_name(), "Idle");
    }
}

// The pairs at 49.9 and 50.0 raise the limit to 50, which shows that the soldier's field decides
// and not a fixed 35.
INSTANTIATE_TEST_SUITE_P(Distances, EngagementRange,
                         ::testing::Values(RangeCase{35.0f, false}, RangeCase{60.0f, false},
                                           RangeCase{34.9f, true}, RangeCase{49.9f, true, 50.0f},
                                           RangeCase{50.0f, false, 50.0f}),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(SoldierStates, FirstRelocationInTheFirstFrameStrictlyAfterStartPlusEight) {
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, two_points);
    run_frames(1);
    // Read after the first frame, because that is when the soldier notes its start; all later
    // times are relative to it.
    const double start = soldier.currentTime;
    ASSERT_NEAR(start, world.time(), 1e-6);
    EXPECT_EQ(animator(soldier).current_state_name(), "Crouch with auto fire");
    // Frames land on start + 8 exactly: that frame still holds, the next one moves on.
    while (world.time() + 1e-9 < start + 8.0) run_frames(1);
    ASSERT_NEAR(world.time(), start + 8.0, 1e-9);
    EXPECT_FALSE(agent(soldier).has_path());
    run_frames(1);
    EXPECT_TRUE(agent(soldier).has_path());
    // The wait restarts from the moment of relocation, not from the arrival at the point.
    EXPECT_NEAR(soldier.currentTime, world.time(), 1e-5);
    EXPECT_EQ(glm::distance(agent(soldier).destination(), two_points[1]) < 0.5f, true);
    EXPECT_EQ(animator(soldier).current_state_name(), "Run with carbine aimed");
}

TEST_F(SoldierStates, RelocatesEveryEightSecondsWhileEngaged) {
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, two_points);
    run_frames(1);
    std::vector<double> moves;
    double last = soldier.currentTime;
    // 30 s at 60 frames a second. Relocations fall about 8.02, 16.03 and 24.05 s after the start;
    // a fourth at 32.07 s would lie outside the loop, hence exactly three moves.
    for (int i = 0; i < 60 * 30; ++i) {
        run_frames(1);
        if (soldier.currentTime != last) {
            last = soldier.currentTime;
            moves.push_back(last);
        }
    }
    // The walks of 4 and 8 units take less than 8 s, so each relocation is 8 s (and a frame)
    // after the previous one.
    ASSERT_EQ(moves.size(), 3u);
    // The extra frame follows from the strict comparison: the frame that lands on 8 s still holds.
    // The tolerance is far below one frame, so a limit that included 8 s would fail here.
    EXPECT_NEAR(moves[1] - moves[0], 8.0 + frame_seconds, 1e-4);
    EXPECT_NEAR(moves[2] - moves[1], 8.0 + frame_seconds, 1e-4);
}

struct PointsCase {
    std::vector<glm::vec3> points;
    std::vector<int> visits;  // index of the point each relocation heads for
};

// The list length alone makes the name, and GoogleTest needs unique names, so a second case with
// the same number of points would need a longer one.
std::string name_of(const PointsCase& c) {
    return std::to_string(c.points.size()) + "Points";
}

void PrintTo(const PointsCase& c, std::ostream* os) {
    *os << name_of(c);
}

class HidingPoints : public SoldierTest, public ::testing::WithParamInterface<PointsCase> {};

// The visits fit an index that starts at 0 and advances, modulo the list length, before each walk:
// three points give 1, 2, 0, 1, and a single point gives 0 every time.
TEST_P(HidingPoints, RelocationsRunThroughThePointsInCyclicOrderFromPointOne) {
    const PointsCase& c = GetParam();
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, c.points);
    run_frames(1);
    for (int expected : c.visits) {
        const double last = soldier.currentTime;
        // The 12 s limit leaves room for the 8 s wait. Asserting stops the test at a missed
        // relocation instead of comparing a stale index.
        ASSERT_TRUE(run_until([&] { return soldier.currentTime != last; }, 12.0));
        EXPECT_EQ(soldier.indexP, expected);
        EXPECT_LT(glm::distance(agent(soldier).destination(), c.points[expected]), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HidingPoints,
    ::testing::Values(PointsCase{{{4.0f, 0.0f, 0.0f}}, {0, 0, 0}},
                      PointsCase{two_points, {1, 0, 1}},
                      PointsCase{{{4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}},
                                 {1, 2, 0, 1}}),
    [](const auto& info) { return name_of(info.param); });

TEST_F(SoldierStates, AnIdleSoldierOnlyAimsAndItsGunStillFires) {
    place_player({0.0f, 1.0f, 10.0f});
    EnemyController& soldier = spawn(guard, {0.0f, 0.0f, 0.0f}, two_points);
    int casings = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        run_frames(1);
        // Casings still in the world are counted again in each frame, so the sum is no number of
        // shots; it only tells whether one was seen.
        world.each_object([&](GameObject& o) { casings += o.name() == "shooter_Casing(Clone)"; });
        EXPECT_EQ(animator(soldier).current_state_name(), "Idle");
    }
    EXPECT_LT(glm::length(where(soldier)), 1e-4f);
    EXPECT_FALSE(agent(soldier).has_path());
    EXPECT_GT(casings, 0);
    const glm::vec3 to_player =
        glm::normalize(player->transform().position() - soldier.ref_test->transform().position());
    // A dot product above 0.9999 means the aim part points within about 0.8 degrees of the player,
    // measured from the part itself and not from the body.
    EXPECT_GT(glm::dot(soldier.ref_test->transform().forward(), to_player), 0.9999f);
}

TEST_F(SoldierStates, TheAimPartStaysStillForTheFirstFourTenths) {
    place_player({10.0f, 1.0f, 0.0f});
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f});
    run_frames(1);
    const double start = world.time();
    const glm::quat before = soldier.ref_test->transform().rotation();
    // Looking one frame ahead keeps the frame that lands on 0.4 s out of the check: 23 frames are
    // compared, the last at about 0.383 s. The 1e-9 absorbs rounding in the summed time.
    while (world.time() + frame_seconds < start + 0.4 - 1e-9) {
        run_frames(1);
        EXPECT_EQ(soldier.ref_test->transform().rotation(), before) << world.time();
    }
    run_for(0.1);
    // The player stands on the +x side; 0.99 allows about eight degrees of error once the turn has
    // had its time.
    EXPECT_GT(soldier.ref_test->transform().forward().x, 0.99f);
}

struct LaunchCase {
    const char* kind;
    float yaw;  // of the body; the aim part turns toward the player either way
    int launches_in_three_seconds;
    bool firesMissiles = false;  // what a new kind's template says where it has no name rule
};

// The part up to the slash is dropped because GoogleTest names allow no slash; without a slash,
// npos + 1 wraps to 0 and the whole kind stays. The "FiringMissiles" part keeps the two rifleman
// cases at the same yaw apart.
std::string name_of(const LaunchCase& c) {
    const std::string kind = c.kind;
    return kind.substr(kind.find('/') + 1) + (c.firesMissiles ? "FiringMissiles" : "") + "Facing" +
           std::to_string(static_cast<int>(c.yaw));
}

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << name_of(c);
}

class MissileLaunch : public SoldierTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(MissileLaunch, OnlyARocketGunnerFacingThePlayersTriggerLaunchesAtMostOncePerSecond) {
    const LaunchCase& c = GetParam();
    place_player({0.0f, 1.0f, 15.0f});
    EnemyController& soldier = spawn(c.kind, {0.0f, 0.0f, 0.0f}, {}, c.yaw);
    if (c.firesMissiles) soldier.firesMissiles = true;
    // Even a rifleman given a launcher launches nothing, unless its template says it does.
    GameObject& holder = world.create_object("SpareLauncher");
    auto& spare = holder.add_component<weapons::MissileLauncher>();
    spare.missile = TemplateRef{"test/actors_Missile"};
    spare.fire_rate = 0.0f;
    spare.ammunition = 100;
    // A soldier with its own launcher keeps it; the spare goes to one that has none, so that a
    // missing launcher can't be the reason for zero launches.
    if (!soldier.ref_weaponlauncher.assigned()) soldier.ref_weaponlauncher = holder;
    auto& launcher = *soldier.ref_weaponlauncher->get_component<weapons::MissileLauncher>();
    run_frames(1);
    run_for(3.0);
    // Launches are read from spent ammunition, so a launcher that comes with a template must also
    // start at 100.
    EXPECT_EQ(100 - launcher.ammunition, c.launches_in_three_seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissileLaunch,
    ::testing::Values(LaunchCase{rocket_gunner, 0.0f, 3}, LaunchCase{rocket_gunner, 180.0f, 0},
                      LaunchCase{rocket_gunner, 90.0f, 0}, LaunchCase{rifleman, 0.0f, 0},
                      LaunchCase{rifleman, 0.0f, 3, true}, LaunchCase{rifleman, 180.0f, 0, true}),
    [](const auto& info) { return name_of(info.param); });

TEST_F(SoldierStates, DeathStopsItAtOnceTakesItsGunAndRemovesItThreeSecondsLater) {
    // A single point 12 units away gives a long walk, so that death interrupts a soldier on the
    // move.
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, -12.0f}});
    run_frames(1);
    ASSERT_TRUE(run_until([&] { return agent(soldier).remaining_distance() > 4.0f; }, 10.0));
    GameObject& body = soldier.game_object();
    // These references can be asked whether their object is alive after its removal, when the
    // plain C++ references to the soldier and its body must no longer be used.
    const Ref<GameObject> root(body);
    const Ref<GameObject> gun(soldier.gunAI);
    soldier.canEnemyDie();
    EXPECT_FALSE(gun->active_self());
    run_frames(1);
    const glm::vec3 fallen = where(soldier);
    // The call came before the frame just run, so one frame is taken off to get the time the 3 s
    // count from.
    const double died = world.time() - frame_seconds;
    EXPECT_FALSE(gun.alive());
    EXPECT_FALSE(body.get_component<Rigidbody>());
    EXPECT_TRUE(animator(soldier).get_bool("canDie"));
    EXPECT_EQ(animator(soldier).current_state_name(), "Death");
    run_for(1.0);
    soldier.canEnemyDie();  // a second call changes nothing, not even the removal time
    EXPECT_EQ(where(soldier), fallen);
    // The body must exist and lie still at every frame time before 3 s; the frame landing on 3 s
    // is left unchecked, and one frame later it must be gone.
    while (world.time() + 1e-9 < died + 3.0) {
        ASSERT_TRUE(root.alive()) << world.time();
        EXPECT_EQ(where(*root->get_component<EnemyController>()), fallen);
        run_frames(1);
    }
    run_frames(1);
    EXPECT_FALSE(root.alive());
}

TEST_F(SoldierStates, ASoldierWithoutAPlayerInTheSceneHoldsStill) {
    player->set_active(false);
    EnemyController& soldier = spawn(rifleman, {0.0f, 0.0f, 0.0f}, two_points);
    // Longer than the 8 s hold, so a soldier that ignored the player's absence would have set off
    // by now.
    run_for(10.0);
    EXPECT_LT(glm::length(where(soldier)), 1e-4f);
    EXPECT_EQ(animator(soldier).current_state_name(), "Idle");
}

}  // namespace
}  // namespace lf::test
