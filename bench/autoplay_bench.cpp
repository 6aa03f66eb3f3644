// Autoplay benchmark: one bot run of mission 1 level 1 at full speed (frames of 1/60 s), its
// game time against the real time it took, with the scene's navigation mesh and its files kept
// from an earlier run as `autoplay --runs` keeps them, and the peak resident memory of this
// process after the runs. Ends with the "autoplay_speedup: X" and "autoplay_peak_mb: X" lines.
#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "app/autoplay/mission_run.h"
#include "bench/median_figures.h"

namespace {

void autoplay_run(benchmark::State& state) {
    double game_seconds = 0.0;
    lf::MissionRunOptions options;
    options.session.seed = 1;
    options.meshes = std::make_shared<lf::NavMeshCache>();
    options.files = std::make_shared<lf::AssetLibrary::Files>();
    lf::play_mission(options);
    for (auto _ : state) {
        const lf::MissionRun run = lf::play_mission(options);
        game_seconds = run.game_seconds;
        benchmark::DoNotOptimize(run.frames);
    }
    state.counters["game_seconds"] = game_seconds;
}
BENCHMARK(autoplay_run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("autoplay_run") && s["autoplay_run"] > 0.0) {
        std::printf(
            "# autoplay_speedup: game seconds per real second of one bot run of mission 1 "
            "level 1; goal 1,000 or more\n");
        std::printf("autoplay_speedup: %.1f\n", s["autoplay_run/game_seconds"] / s["autoplay_run"]);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "# autoplay_peak_mb: peak resident memory of the process after the runs; goal 40 "
        "or less\n");
    std::printf("autoplay_peak_mb: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
