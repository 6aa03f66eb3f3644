// Autoplay benchmark: one bot run of mission 1 level 1 at full speed (frames of 1/60 s), its
// game time against the real time it took, with the scene's navigation mesh kept from an earlier
// run as `autoplay --runs` keeps it, and the peak resident memory of this process after
// the runs; and the observer's look after a frame over a save of 50,000 values. Ends with the
// "autoplay_speedup: X", "observer_watch_us: X" and "autoplay_peak_mb: X" lines.
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/autoplay/mission_run.h"
#include "app/autoplay/observer.h"
#include "app/session.h"
#include "bench/median_figures.h"

namespace {

void autoplay_run(benchmark::State& state) {
    double game_seconds = 0.0;
    lf::MissionRunOptions options;
    options.session.seed = 1;
    options.meshes = std::make_shared<lf::NavMeshCache>();
    lf::play_mission(options);
    for (auto _ : state) {
        const lf::MissionRun run = lf::play_mission(options);
        game_seconds = run.game_seconds;
        benchmark::DoNotOptimize(run.frames);
    }
    state.counters["game_seconds"] = game_seconds;
}
BENCHMARK(autoplay_run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame that writes one value, watched over a large save: the look must not grow with it.
void observer_watch(benchmark::State& state) {
    auto world = lf::make_world({});
    for (int i = 0; i < 50000; ++i) world->prefs().set_int("key" + std::to_string(i), i);
    world->prefs().commit();
    lf::Observer observer(*world);
    int frame = 0;
    for (auto _ : state) {
        world->prefs().set_int("Gold", ++frame);
        observer.watch();
    }
    benchmark::DoNotOptimize(observer.transcript().size());
}
BENCHMARK(observer_watch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("autoplay_run") && s["autoplay_run"] > 0.0) {
        std::printf(
            "# autoplay_speedup: game seconds per real second of one bot run of mission 1 "
            "level 1; goal 500 or more\n");
        std::printf("autoplay_speedup: %.1f\n", s["autoplay_run/game_seconds"] / s["autoplay_run"]);
    }
    if (s.count("observer_watch")) {
        std::printf(
            "# observer_watch_us: the autoplay observer's look after a frame that wrote one value, "
            "over a save of 50,000 values; goal 50 or less\n");
        std::printf("observer_watch_us: %.1f\n", s["observer_watch"] * 1e6);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "# autoplay_peak_mb: peak resident memory of the process after the runs; goal 40 "
        "or less\n");
    std::printf("autoplay_peak_mb: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
