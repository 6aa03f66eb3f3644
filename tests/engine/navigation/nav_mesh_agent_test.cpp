// NavMeshAgent: walking paths on the yard level with speed and acceleration, going around
// walls, the no-path report, stop and resume, and the enabled switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/ref.h"
#include "tests/engine/navigation/nav_test_support.h"

namespace lf::test {
namespace {

// Sends single agents to destinations through whole simulated frames and checks how fast they
// move, what distance they report and where they end up. Nearly all the cases open the yard level,
// place an agent, set a destination, step the world with run_frames or run_for, then compare
// positions. A plan is expected at once: path and remaining distance are read straight after
// set_destination, before a frame has run. Arrival is measured on the ground plane, so the height
// at which the agent stands does not count.
float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

struct SpeedCase {
    float speed;
    float acceleration;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// SpeedCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << "speed " << c.speed << ", acceleration " << c.acceleration;
}

class AgentSpeedTest : public NavTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AgentSpeedTest, WalksTwentyUnitsOverOpenFloorWithinItsSpeedAndArrives) {
    open(yard);
    const glm::vec3 from{-10.0f, 0.0f, -20.0f};
    const glm::vec3 to{10.0f, 0.0f, -20.0f};
    NavMeshAgent& agent = agent_at(from, GetParam().speed);
    agent.acceleration = GetParam().acceleration;
    ASSERT_TRUE(agent.set_destination(to));
    EXPECT_TRUE(agent.has_path());
    EXPECT_NEAR(agent.remaining_distance(), 20.0f, 0.3f);

    // One second of frames at a time: no window covers more than `speed` units.
    std::deque<glm::vec3> last_second{position(agent)};
    const float dt = static_cast<float>(frame_seconds);
    float fastest_step = 0.0f;
    float first_step = -1.0f;
    // Time for 20 units at full speed plus three seconds for speeding up: at 3.5 units a second
    // that is (5.71 + 3) * 60, cut to 522 frames. An agent that never arrives runs out of frames
    // and fails the distance check after the loop.
    const int budget = static_cast<int>((20.0f / GetParam().speed + 3.0f) * 60.0f);
    int frames = 0;
    for (; frames < budget && agent.remaining_distance() >= 1.0f; ++frames) {
        const glm::vec3 before = position(agent);
        run_frames(1);
        const float step = glm::distance(before, position(agent));
        // Starts at -1, so even a first step of zero is recorded and later steps cannot replace
        // it.
        if (first_step < 0.0f) first_step = step;
        fastest_step = std::max(fastest_step, step);
        last_second.push_back(position(agent));
        // 61 positions enclose 60 steps, one second of frames. Until the window is full, its front
        // is the starting point.
        if (last_second.size() > 61) last_second.pop_front();
        ASSERT_LE(glm::distance(last_second.front(), last_second.back()), GetParam().speed + 1e-3f)
            << "frame " << frames;
    }
    EXPECT_LT(agent.remaining_distance(), 1.0f);
    EXPECT_LE(fastest_step, GetParam().speed * dt + 1e-4f);
    // From rest, one frame adds at most acceleration * dt of speed, and that speed lasts for one
    // dt: 8 / 3600, about 0.0022 units, against 0.058 for a frame at full speed of 3.5.
    EXPECT_LE(first_step, GetParam().acceleration * dt * dt + 1e-4f) << "no acceleration";
    run_for(2.0);
    EXPECT_LT(flat_distance(position(agent), to), 0.05f);
    EXPECT_FLOAT_EQ(agent.remaining_distance(), 0.0f);
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Speeds, AgentSpeedTest,
                         ::testing::Values(SpeedCase{3.5f, 8.0f}, SpeedCase{1.5f, 2.0f},
                                           SpeedCase{7.0f, 200.0f}),
                         [](const auto& info) {
                             // "Speed3_5Acceleration8": test names allow letters, digits, '_'.
                             auto shown = [](float v) {
                                 std::string text = std::to_string(v);
                                 // std::to_string gives six decimals, so 3.500000 becomes 3.5 and
                                 // then 3_5, while 8.000000 becomes "8." and then 8. The point
                                 // stops the trimming, so 200 keeps its own zeros.
                                 text.erase(text.find_last_not_of('0') + 1);
                                 if (text.back() == '.') text.pop_back();
                                 std::replace(text.begin(), text.end(), '.', '_');
                                 return text;
                             };
                             return "Speed" + shown(info.param.speed) + "Acceleration" +
                                    shown(info.param.acceleration);
                         });

struct NoPathCase {
    const char* name;
    bool open_level;
    glm::vec3 start;
    glm::vec3 destination;
};

void PrintTo(const NoPathCase& c, std::ostream* out) {
    *out << c.name;
}

class AgentNoPathTest : public NavTest, public ::testing::WithParamInterface<NoPathCase> {};

// After a refusal the agent must read as arrived, with a distance under 1, so that a loop waiting
// for that, like the one in the speed test, ends. The exact position check also rules out a snap
// onto the mesh, even for the start at z = 80.
TEST_P(AgentNoPathTest, ReportsNoRemainingDistanceAndStaysPut) {
    if (GetParam().open_level) open(yard);
    NavMeshAgent& agent = agent_at(GetParam().start);
    EXPECT_FALSE(agent.set_destination(GetParam().destination));
    EXPECT_FALSE(agent.has_path());
    EXPECT_LT(agent.remaining_distance(), 1.0f);
    run_for(2.0);
    EXPECT_EQ(position(agent), GetParam().start);
    EXPECT_LT(agent.remaining_distance(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgentNoPathTest,
    ::testing::Values(NoPathCase{"OffTheMesh", true, {0, 0, -20}, {100, 0, 100}},
                      NoPathCase{"InsideTheClosedPen", true, {0, 0, -20}, {20, 0, 20}},
                      NoPathCase{"StartingOffTheMesh", true, {0, 0, 80}, {0, 0, -20}},
                      NoPathCase{"NoMeshAtAll", false, {0, 0, 0}, {5, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, ASoldierWalksAroundTheInnerWallNeverThroughIt) {
    open(yard);
    const glm::vec3 goal = marker("AgentGoal");
    NavMeshAgent& agent = agent_at(marker("AgentStart"));
    ASSERT_TRUE(agent.set_destination(goal));
    EXPECT_GT(agent.remaining_distance(), 40.0f) << "the path does not go around the wall";

    // The wall's footprint is x -20..20, z -0.5..0.5. Frames move the agent a few centimetres,
    // so keeping every position clear of the footprint keeps the whole track off it; the
    // agent's radius (0.4, less Recast's outline simplification) is the margin.
    constexpr float clearance = 0.25f;
    for (int frame = 0; frame < 60 * 30 && agent.has_path(); ++frame) {
        run_frames(1);
        const glm::vec3 now = position(agent);
        // Each axis gives how far the point lies outside the footprint, zero within its span, so
        // the hypotenuse is the distance to the rectangle. At (0, 0.9) it is 0.4; at (21, 1.5) it
        // is about 1.41.
        const float dx = std::max(std::abs(now.x) - 20.0f, 0.0f);
        const float dz = std::max(std::abs(now.z) - 0.5f, 0.0f);
        ASSERT_GE(std::hypot(dx, dz), clearance)
            << "frame " << frame << " at (" << now.x << ", " << now.z << ")";
    }
    EXPECT_LT(agent.remaining_distance(), 1.0f);
    EXPECT_LT(flat_distance(position(agent), goal), 0.1f);
}

// A relocating soldier stops and resumes its agent every frame; that must not hold it back.
class StopsAndResumes : public Behaviour {
  public:
    lf::Ref<NavMeshAgent> agent;
    void update() override {
        agent->stop();
        agent->resume();
    }
};

TEST_F(NavTest, AStopAndAResumeWithinOneFrameKeepTheAgentGoing) {
    open(yard);
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    agent.speed = 3.5f;
    agent.acceleration = 8.0f;
    agent.game_object().add_component<StopsAndResumes>().agent = agent;
    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -20.0f}));
    const glm::vec3 from = position(agent);
    // If each stop took the speed away at once, every frame would begin from rest and cover 8 /
    // 3600 units, about 0.27 in these two seconds. Unhindered, the agent covers about 6.2, still
    // short of its goal 25 units away.
    run_for(2.0);
    // Up to speed in under half a second, then 3.5 units a second.
    EXPECT_GT(flat_distance(position(agent), from), 5.5f);
}

TEST_F(NavTest, StopHaltsTheAgentAndResumeGoesOnAlongThePath) {
    open(yard);
    const glm::vec3 to{10.0f, 0.0f, -20.0f};
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    ASSERT_TRUE(agent.set_destination(to));
    run_for(1.0);
    agent.stop();
    // Taken with no frame after the stop, so the exact comparison below leaves no room for a
    // braking distance. The path and its remaining length must survive the halt for resume to use
    // them.
    const glm::vec3 held = position(agent);
    const float left = agent.remaining_distance();
    run_for(2.0);
    EXPECT_EQ(position(agent), held);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(agent.remaining_distance(), left);
    EXPECT_TRUE(agent.has_path());

    agent.resume();
    run_for(1.0);
    EXPECT_GT(glm::distance(position(agent), held), 1.0f);
    run_for(10.0);
    EXPECT_LT(flat_distance(position(agent), to), 0.05f);
}

TEST_F(NavTest, ADisabledAgentDoesNotMoveAndRefusesDestinations) {
    open(yard);
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    ASSERT_TRUE(agent.set_destination({10.0f, 0.0f, -20.0f}));
    run_for(0.5);
    agent.set_enabled(false);
    const glm::vec3 held = position(agent);
    run_for(2.0);
    EXPECT_EQ(position(agent), held);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    // Unlike a new destination, which is refused, the path from before the switch is kept and
    // walked again below.
    EXPECT_FALSE(agent.set_destination({0.0f, 0.0f, -25.0f}));

    agent.set_enabled(true);
    run_for(1.0);
    EXPECT_GT(glm::distance(position(agent), held), 1.0f) << "keeps its path once enabled";
}

TEST_F(NavTest, SpeedZeroHoldsThePointWithTheRemainingDistanceStillReported) {
    open(yard);
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f}, 0.0f);
    // High enough that only the zero speed can be what holds the agent.
    agent.acceleration = 200.0f;
    ASSERT_TRUE(agent.set_destination({10.0f, 0.0f, -20.0f}));
    const glm::vec3 held = position(agent);
    run_for(1.0);
    EXPECT_EQ(position(agent), held);
    EXPECT_GE(agent.remaining_distance(), 1.0f);
}

TEST_F(NavTest, AnAgentMovedByScriptReplansFromWhereItWasPut) {
    open(yard);
    const glm::vec3 to{10.0f, 0.0f, -20.0f};
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    ASSERT_TRUE(agent.set_destination(to));
    run_for(0.5);
    agent.game_object().transform().set_position({-5.0f, 0.0f, 20.0f});  // behind the wall
    run_frames(1);
    // The old path was about 20 units long, so more than 40 can only come from a plan made at the
    // new place.
    EXPECT_GT(agent.remaining_distance(), 40.0f);
    // Round the wall's end at x = 20 the way is at least 54 units, some 16 seconds at 3.5 units a
    // second.
    run_for(25.0);
    EXPECT_LT(flat_distance(position(agent), to), 0.05f);
}

TEST_F(NavTest, ADestinationSetEveryFrameIsFollowedAsItMoves) {
    open(yard);
    NavMeshAgent& agent = agent_at({-10.0f, 0.0f, -20.0f});
    glm::vec3 target{5.0f, 0.0f, -20.0f};
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // The target drifts 10 units in 12 seconds, about 0.83 a second, so an agent at 3.5
        // catches up unless the repeated calls keep resetting its progress.
        target.z = -20.0f + 10.0f * static_cast<float>(frame) / (60.0f * 12.0f);
        ASSERT_TRUE(agent.set_destination(target));
        run_frames(1);
    }
    run_for(2.0);
    EXPECT_LT(flat_distance(position(agent), target), 0.15f);
}

}  // namespace
}  // namespace lf::test
