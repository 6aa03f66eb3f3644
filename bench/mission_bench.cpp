// Mission benchmark: one frame of GamePlayRegion01 with a full wave alive and the bomb counting
// down, and each mission scene's load with its navigation mesh already cached. Figures are
// medians over repetitions:
//   mission_frame_us: X   (goal 250 or less)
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
