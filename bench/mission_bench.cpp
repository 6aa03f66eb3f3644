// Mission benchmark: one frame of GamePlayRegion01 with a full wave alive and the bomb counting
// down, and each mission scene's load with its navigation mesh already cached. Figures are
// medians over repetitions:
//   mission_frame_us: X   (goal 250 or less)
//   mission_shot_us: X    (a player's shot at the nearest soldier of the wave, decided
//                          against the posed hit volumes of every body; goal 50 or less)
//   mission_load_ms: X    (GamePlayRegion01; goal 30 or less)
//   mission_load_ms.SCENE: X for each of the seven scenes (goal 30 or less each)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/mission/GameController.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_scan.h"
#include "kits/shooter/hit_volumes.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

void mission_frame(benchmark::State& state) {
    auto world = lf::make_world({});
    std::vector<std::string> errors;
    if (!world->open_scene("GamePlayRegion01", &errors)) {
        state.SkipWithError(errors.empty() ? "the scene did not open" : errors.front().c_str());
        return;
    }
    world->step(frame_seconds);
    world->find_path("Canvas/StartingPanel/Start")->get_component<lf::Button>()->click();
    // The wave is out by 0.6 s; the bomb counts from 16 s at the latest.
    for (int i = 0; i < 60 * 17; ++i) world->step(frame_seconds);
    for (auto _ : state) {
        world->step(frame_seconds);
        benchmark::ClobberMemory();
    }
    state.counters["enemies"] = world->find_first<GameController>()->created_Obj;
}
BENCHMARK(mission_frame)->Repetitions(5)->ReportAggregatesOnly(true);

// Each shot is fired in a frame of its own, so that every body near its line is posed afresh.
void mission_shot(benchmark::State& state) {
    auto world = lf::make_world({});
    if (!world->open_scene("GamePlayRegion01")) {
        state.SkipWithError("the scene did not open");
        return;
    }
    world->step(frame_seconds);
    world->find_path("Canvas/StartingPanel/Start")->get_component<lf::Button>()->click();
    for (int i = 0; i < 60 * 2; ++i) world->step(frame_seconds);
    // The player 8 units in front of the first armed body (one with a hit zone), aiming at his
    // belly.
    lf::shooter::HitVolumes* body = nullptr;
    for (auto* volumes : world->find_all<lf::shooter::HitVolumes>()) {
        if (!body && volumes->zone.alive()) body = volumes;
    }
    if (!body) {
        state.SkipWithError("no soldier with hit volumes");
        return;
    }
    const glm::vec3 at = body->transform().position();
    world->find("PlayerController")->transform().set_position(at + glm::vec3(0.0f, 1.0f, 8.0f));
    world->set_time_scale(0.0f);  // the wave holds still where it stands
    world->step(frame_seconds);
    const glm::vec3 eye = world->find("Camera")->transform().position();
    const glm::vec3 aim = body->centre_of("spine").value_or(at);
    const std::vector<lf::TemplateRef> none;
    // No damage, so the soldier stays to be shot at again.
    const lf::shooter::HitScanShot shot{.origin = eye,
                                        .direction = glm::normalize(aim - eye),
                                        .damage = 0.0f,
                                        .impact_effects = none,
                                        .by_player = true};
    for (auto _ : state) {
        state.PauseTiming();
        world->step(frame_seconds);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lf::shooter::hit_scan(shot));
    }
    const auto events = world->service<lf::shooter::CombatEvents>().since(0);
    state.counters["on_body"] =
        !events.empty() && events.back().kind == lf::shooter::CombatEventKind::hit;
}
BENCHMARK(mission_shot)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr const char* mission_scenes[] = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new"};

void mission_load(benchmark::State& state) {
    const char* scene = mission_scenes[state.range(0)];
    auto world = lf::make_world({});
    world->open_scene(scene);  // builds and caches the navigation mesh
    for (auto _ : state) {
        state.PauseTiming();
        world->open_scene("Main_MenuS");
        state.ResumeTiming();
        world->open_scene(scene);
    }
}
BENCHMARK(mission_load)
    ->DenseRange(0, 6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    using lf::bench::print_figure;
    if (s.count("mission_frame")) {
        print_figure("mission_frame_us", s["mission_frame"] * 1e6,
                     "one frame of a running mission, in microseconds; goal under 16,667 (60 "
                     "frames a second), the less the better");
    }
    if (s.count("mission_shot")) {
        print_figure("mission_shot_us", s["mission_shot"] * 1e6,
                     "one player's shot in a running mission, decided against the posed hit "
                     "volumes of the bodies near its line; goal 50 or less");
    }
    for (int i = 0; i < 7; ++i) {
        const std::string key = "mission_load(" + std::to_string(i) + ")";
        if (!s.count(key)) continue;
        const std::string name = std::string("mission_load_ms.") + mission_scenes[i];
        if (i == 0) {
            print_figure("mission_load_ms", s[key] * 1e3,
                         "opening mission 1 again in a world that has opened it; goal 30 or less");
        }
        print_figure(name.c_str(), s[key] * 1e3,
                     "opening the mission again in a world that has opened it; goal 30 or less");
    }
    return 0;
}
