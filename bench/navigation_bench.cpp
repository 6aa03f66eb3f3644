// Navigation benchmarks: one frame of 50 agents walking the test yard in one crowd (paths around
// the inner wall; an agent that arrives is sent on to its next point, so re-planning is in the
// figure), and 50, 200, 400 and 800 soldiers on patrol over a parade ground (rows pass each
// other and go round walls), once on a ground that grows with the crowd and once packed onto
// one block. Each figure is the median over repetitions of the world's whole frame (the crowd's
// move and every agent's update), per agent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"

namespace {

constexpr int agent_count = 50;
constexpr std::array<glm::vec3, 4> waypoints{
    glm::vec3{-25.0f, 0.0f, -25.0f}, glm::vec3{25.0f, 0.0f, 25.0f}, glm::vec3{25.0f, 0.0f, -25.0f},
    glm::vec3{-25.0f, 0.0f, 15.0f}};

struct Yard {
    std::unique_ptr<lf::World> world = lf::make_world({});
    std::vector<lf::NavMeshAgent*> agents;
    std::vector<std::size_t> next;

    Yard() {
        std::vector<std::string> errors;
        if (!world->open_scene("test/level_Yard", &errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::exit(1);
        }
        for (int i = 0; i < agent_count; ++i) {
            lf::GameObject& body = world->create_object("Walker");
            body.transform().set_position({-20.0f + static_cast<float>(i % 10) * 4.0f, 0.0f,
                                           -24.0f + static_cast<float>(i / 10) * 2.0f});
            auto& agent = body.add_component<lf::NavMeshAgent>();
            agents.push_back(&agent);
            next.push_back(static_cast<std::size_t>(i) % waypoints.size());
        }
        world->step(1.0 / 60.0);  // every start() done; delta_time is one frame from here on
    }

    // One frame: an agent that has arrived is sent to its next point, then the world steps.
    void frame() {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            lf::NavMeshAgent& agent = *agents[i];
            if (!agent.has_path()) {
                next[i] = (next[i] + 1) % waypoints.size();
                agent.set_destination(waypoints[next[i]]);
            }
        }
        world->step(1.0 / 60.0);
    }
};

void nav_agents_frame(benchmark::State& state) {
    Yard yard;
    for (auto _ : state) {
        yard.frame();
        benchmark::ClobberMemory();
    }
    int moving = 0;
    for (auto* agent : yard.agents) moving += agent->has_path() ? 1 : 0;
    state.counters["moving"] = moving;
}
BENCHMARK(nav_agents_frame)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr std::array<int, 4> soldier_counts{50, 200, 400, 800};
// Every soldier figure is over the same ten seconds of patrol, after the first two: the rows
// meet and pass each other in it several times over, and the same frames are timed and counted
// (by callgrind) at every count.
constexpr int patrol_frames = 600;
constexpr int block_soldiers = 50;
constexpr float block_half = 40.0f;  // a block is an 80 m square: 128 m^2 a soldier

// A parade ground built in code: blocks of 80 m side laid side by side inside one wall, each
// with six walls of its own, and soldiers on a grid over each block, each on patrol between its
// post and a point 12 m along x, every other row the other way, so that rows pass each other
// and go round the walls.
// Two grounds are measured. On the first the ground grows with the crowd (a block of 50 more
// soldiers for every 50), so a soldier meets as many others and walls at 800 as at 50: its
// per-soldier figures are the crowd's growth with its size alone. On the packed one every
// soldier stands on one block, 128 m^2 a soldier at 50 and 8 at 800: its figures add what a
// 16 times denser crowd costs.
struct ParadeGround {
    std::unique_ptr<lf::World> world = lf::make_world({});
    std::vector<lf::NavMeshAgent*> agents;
    std::vector<std::array<glm::vec3, 2>> ends;
    std::vector<int> leg;

    void wall(const glm::vec3& centre, const glm::vec3& size) {
        lf::GameObject& o = world->create_object("Wall");
        o.transform().set_position(centre);
        o.add_component<lf::BoxCollider>().size = size;
    }

    // `across` by `down` blocks, `per_block` soldiers on each.
    ParadeGround(int across, int down, int per_block) {
        const float h = block_half;
        const float half_x = h * static_cast<float>(across);
        const float half_z = h * static_cast<float>(down);
        wall({0.0f, -0.5f, 0.0f}, {2 * half_x, 1.0f, 2 * half_z});
        for (float side : {-1.0f, 1.0f}) {
            wall({side * (half_x + 0.5f), 1.5f, 0.0f}, {1.0f, 3.0f, 2 * half_z});
            wall({0.0f, 1.5f, side * (half_z + 0.5f)}, {2 * half_x, 3.0f, 1.0f});
        }
        for (int bx = 0; bx < across; ++bx) {
            for (int bz = 0; bz < down; ++bz) {
                const glm::vec3 c{-half_x + h * static_cast<float>(2 * bx + 1), 0.0f,
                                  -half_z + h * static_cast<float>(2 * bz + 1)};
                block_walls(c);
                block_soldiers_at(c, per_block);
            }
        }
        if (!world->service<lf::Navigation>().rebuild()) {
            std::fprintf(stderr, "the parade ground's navigation mesh does not build\n");
            std::exit(1);
        }
        world->step(1.0 / 60.0);
        // Two seconds of patrol before the measured frames.
        for (int f = 0; f < 120; ++f) frame();
    }

    void block_walls(const glm::vec3& c) {
        const float h = block_half;
        for (float side : {-1.0f, 1.0f}) {
            wall(c + glm::vec3{side * h * 0.42f, 1.5f, side * h * 0.33f}, {h * 0.5f, 3.0f, 1.0f});
            wall(c + glm::vec3{side * h * 0.17f, 1.5f, -side * h * 0.5f}, {1.0f, 3.0f, h * 0.33f});
            wall(c + glm::vec3{-side * h * 0.58f, 1.5f, side * h * 0.08f}, {1.0f, 3.0f, h * 0.4f});
        }
    }

    void block_soldiers_at(const glm::vec3& c, int count) {
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const int rows = (count + columns - 1) / columns;
        const float span = 2 * block_half - 6.0f;
        for (int i = 0; i < count; ++i) {
            const int column = i % columns;
            const int row = i / columns;
            const float x = -span / 2 + span * (static_cast<float>(column) + 0.5f) / columns;
            const float z = -span / 2 + span * (static_cast<float>(row) + 0.5f) / rows;
            lf::GameObject& body = world->create_object("Soldier");
            body.transform().set_position(c + glm::vec3{x, 0.0f, z});
            agents.push_back(&body.add_component<lf::NavMeshAgent>());
            const float along = row % 2 == 0 ? 12.0f : -12.0f;
            const float to = std::clamp(x + along, -span / 2, span / 2);
            ends.push_back({c + glm::vec3{x, 0.0f, z}, c + glm::vec3{to, 0.0f, z}});
            leg.push_back(0);
        }
    }

    // A soldier that has arrived (or found no way) turns back to the other end.
    void frame() {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            lf::NavMeshAgent& agent = *agents[i];
            if (!agent.has_path()) {
                leg[i] = 1 - leg[i];
                agent.set_destination(ends[i][static_cast<std::size_t>(leg[i])]);
            }
        }
        world->step(1.0 / 60.0);
    }
};

// Blocks across and down for `count` soldiers, 50 a block, as near a square as they go.
std::array<int, 2> blocks_for(int count) {
    const int blocks = std::max(1, count / block_soldiers);
    int across = static_cast<int>(std::sqrt(static_cast<double>(blocks)));
    while (blocks % across != 0) --across;
    return {blocks / across, across};
}

void measure(benchmark::State& state, ParadeGround& crowd) {
    for (auto _ : state) {
        crowd.frame();
        benchmark::ClobberMemory();
    }
    int moving = 0;
    for (auto* agent : crowd.agents) moving += agent->has_path() ? 1 : 0;
    state.counters["moving"] = moving;
}

void soldiers_frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto [across, down] = blocks_for(count);
    ParadeGround crowd(across, down, count / (across * down));
    measure(state, crowd);
}
BENCHMARK(soldiers_frame)
    ->Arg(soldier_counts[0])
    ->Arg(soldier_counts[1])
    ->Arg(soldier_counts[2])
    ->Arg(soldier_counts[3])
    ->Iterations(patrol_frames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 50 on the packed ground is the first ground's 50: one block.
void packed_soldiers_frame(benchmark::State& state) {
    ParadeGround crowd(1, 1, static_cast<int>(state.range(0)));
    measure(state, crowd);
}
BENCHMARK(packed_soldiers_frame)
    ->Arg(soldier_counts[1])
    ->Arg(soldier_counts[2])
    ->Arg(soldier_counts[3])
    ->Iterations(patrol_frames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("nav_agents_frame")) {
        lf::bench::print_figure("nav_agent_us", s["nav_agents_frame"] * 1e6 / agent_count,
                                "one frame of 50 agents in the yard, per agent, in microseconds; "
                                "goal: at most 1.3 (the crowd's own cost)");
    }
    std::map<int, double> per_soldier;
    for (int count : soldier_counts) {
        const std::string key = "soldiers_frame(" + std::to_string(count) + ")";
        if (!s.count(key)) continue;
        per_soldier[count] = s[key] * 1e6 / count;
        const std::string name = "soldiers" + std::to_string(count) + "_frame_us";
        const std::string measures =
            "one frame of " + std::to_string(count) +
            " soldiers patrolling a parade ground of a block each 50, per soldier, in "
            "microseconds; goal: within 1.3 times the 50-soldier figure";
        lf::bench::print_figure(name.c_str(), per_soldier[count], measures.c_str());
    }
    if (per_soldier.count(50) && per_soldier.count(800)) {
        lf::bench::print_figure("crowd_growth", per_soldier[800] / per_soldier[50],
                                "per-soldier frame cost at 800 soldiers over that at 50, the "
                                "ground growing with the crowd; goal: at most 1.3");
    }
    std::map<int, double> packed;
    for (int count : soldier_counts) {
        const std::string key = "packed_soldiers_frame(" + std::to_string(count) + ")";
        if (!s.count(key)) continue;
        packed[count] = s[key] * 1e6 / count;
        const std::string name = "packed" + std::to_string(count) + "_frame_us";
        const std::string measures =
            "one frame of " + std::to_string(count) +
            " soldiers patrolling one block of the parade ground, per soldier, in microseconds; "
            "goal: within 1.3 times the 50-soldier figure";
        lf::bench::print_figure(name.c_str(), packed[count], measures.c_str());
    }
    if (per_soldier.count(50) && packed.count(800)) {
        lf::bench::print_figure("packed_growth", packed[800] / per_soldier[50],
                                "per-soldier frame cost at 800 soldiers on one block over 50 on "
                                "it (16 times denser); goal: at most 1.3");
    }
    return 0;
}
