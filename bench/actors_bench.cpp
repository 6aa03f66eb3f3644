// Actors benchmark: one mission frame (the whole world's step) with 16, 50 and 200 engaged
// soldiers made from the mission's rifleman template, in a ring around the player on the open
// test field, each with two hiding points of its own: they aim, crouch-fire, relocate every 8 s
// and their turrets shoot. The figures are the medians over repetitions of one frame, in
// microseconds; ends with the "engagedN_frame_us: X" lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/session.h"
#include "bench/median_figures.h"
#include "game/actors/EnemyController.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/player_rig.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
constexpr float ring_radius = 20.0f;  // well inside the 35 units of engagement

struct Field {
    std::unique_ptr<lf::World> world = lf::make_world({});

    explicit Field(int soldiers) {
        std::vector<std::string> errors;
        if (!world->open_scene("test/actors_Field", &errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::exit(1);
        }
        lf::shooter::build_player_rig(*world).transform().set_position({0.0f, 1.0f, 0.0f});
        for (int i = 0; i < soldiers; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(soldiers);
            const glm::vec3 at(ring_radius * std::sin(angle), 0.0f, ring_radius * std::cos(angle));
            // Facing the player, as the enemy table's start points do.
            const glm::quat facing = glm::angleAxis(angle + 3.14159265f, glm::vec3(0, 1, 0));
            lf::GameObject* soldier = world->instantiate("Rifleman", at, facing);
            if (!soldier) std::exit(1);
            auto* controller = soldier->get_component<EnemyController>();
            for (float side : {-2.0f, 2.0f}) {
                lf::GameObject& point = world->create_object("HidingPoint");
                const glm::vec3 across(std::cos(angle), 0.0f, -std::sin(angle));
                point.transform().set_position(at + across * side);
                controller->agentDesitnationTarget.emplace_back(point);
            }
        }
        // Past the start, the aiming delay and the first turret wakes.
        for (int i = 0; i < 120; ++i) world->step(frame_seconds);
    }
};

void soldiers_frame(benchmark::State& state, int soldiers) {
    Field field(soldiers);
    // Shows that the soldiers fight: bullets that reach the player, and relocations.
    int hits = 0;
    lf::shooter::hooks().player_hit = [&hits](lf::GameObject&, float) { ++hits; };
    int relocations = 0;
    std::vector<float> last;
    for (auto* s : field.world->find_all<EnemyController>()) last.push_back(s->currentTime);
    for (auto _ : state) {
        field.world->step(frame_seconds);
        benchmark::ClobberMemory();
    }
    std::size_t i = 0;
    for (auto* s : field.world->find_all<EnemyController>())
        relocations += s->currentTime != last[i++] ? 1 : 0;
    state.counters["hits_per_s"] =
        static_cast<double>(hits) / (static_cast<double>(state.iterations()) * frame_seconds);
    state.counters["relocated"] = relocations;
}
constexpr int counts[] = {16, 50, 200};

std::string name_for(int soldiers) {
    return "soldiers" + std::to_string(soldiers) + "_frame";
}

}  // namespace

int main(int argc, char** argv) {
    // One name each: the medians are kept by benchmark name.
    for (int soldiers : counts) {
        benchmark::RegisterBenchmark(name_for(soldiers).c_str(), soldiers_frame, soldiers)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
    auto s = lf::bench::run_for_medians(argc, argv);
    for (int soldiers : counts) {
        const std::string key = name_for(soldiers);
        if (!s.count(key)) continue;
        // "engaged": the crowd benchmark's soldiersN_frame_us are per soldier.
        const std::string name = "engaged" + std::to_string(soldiers) + "_frame_us";
        const std::string measures = "one mission frame with " + std::to_string(soldiers) +
                                     " engaged soldiers, in microseconds; goal under 16,667 "
                                     "(a frame at 60 a second)";
        lf::bench::print_figure(name.c_str(), s[key] * 1e6, measures.c_str());
    }
    return 0;
}
