// Navigation benchmark: one frame of 50 agents walking the test yard in one crowd (paths around
// the inner wall; an agent that arrives is sent on to its next point, so re-planning is in the
// figure). The figure is the median over repetitions of the world's whole frame (the crowd's
// move and every agent's update), per agent. Ends with
// the "nav_agent_us: X" line.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/navigation/nav_mesh_agent.h"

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

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("nav_agents_frame")) {
        std::printf("nav_agent_us: %.3f\n", s["nav_agents_frame"] * 1e6 / agent_count);
    }
    return 0;
}
