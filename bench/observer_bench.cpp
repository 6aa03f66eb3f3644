// Observer benchmark: the autoplay observer's look after a frame that wrote one value, over a
// save of 50,000 values, in a world without a scene (the save is all it reads here). Ends with
// the "observer_watch_us: X" line.
#include <cstdio>
#include <string>

#include "app/autoplay/observer.h"
#include "app/session.h"
#include "bench/median_figures.h"

namespace {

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
    if (s.count("observer_watch")) {
        std::printf(
            "# observer_watch_us: the autoplay observer's look after a frame that wrote one "
            "value, over a save of 50,000 values; goal 50 or less\n");
        std::printf("observer_watch_us: %.1f\n", s["observer_watch"] * 1e6);
    }
    return 0;
}
