// Engine benchmarks: the frame loop's update dispatch against a bare loop of virtual calls over
// the same behaviours, and the save's per-frame commit of many writes. Ends with one
// "name: value" line per figure.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/store/prefs.h"

namespace {

constexpr int behaviour_count = 10'000;
constexpr int writes_per_frame = 1'000;

class Ticker : public lf::Behaviour {
  public:
    void update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

struct Scene {
    std::unique_ptr<lf::World> world = lf::make_world({});
    std::vector<lf::Behaviour*> behaviours;

    Scene() {
        for (int i = 0; i < behaviour_count; ++i) {
            behaviours.push_back(&world->create_object("Ticker").add_component<Ticker>());
        }
        world->step(1.0 / 60.0);  // every start() done
    }
};

// The world's frame and a bare loop of virtual calls over the same behaviours, timed in
// turns so both see the same machine load.
void frame_dispatch(benchmark::State& state) {
    Scene scene;
    using Clock = std::chrono::steady_clock;
    Clock::duration world_time{};
    Clock::duration bare_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.world->step(1.0 / 60.0);
        const auto t1 = Clock::now();
        for (lf::Behaviour* b : scene.behaviours) b->update();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        world_time += t1 - t0;
        bare_time += t2 - t1;
    }
    benchmark::DoNotOptimize(static_cast<Ticker*>(scene.behaviours.front())->ticks);
    state.counters["ratio"] = std::chrono::duration<double>(world_time).count() /
                              std::chrono::duration<double>(bare_time).count();
}
BENCHMARK(frame_dispatch)->Repetitions(5)->ReportAggregatesOnly(true);

void store_frame_commit(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lastfuse_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        lf::Prefs prefs = lf::Prefs::open((dir / "save.db").string());
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            for (int i = 0; i < writes_per_frame; ++i)
                prefs.set_int("key" + std::to_string(i), frame);
            prefs.commit();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(store_frame_commit)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("frame_dispatch/ratio"))
        std::printf("dispatch_ratio: %.3f\n", s["frame_dispatch/ratio"]);
    if (s.count("store_frame_commit")) {
        std::printf("store_write_us: %.3f\n", s["store_frame_commit"] * 1e6 / writes_per_frame);
    }
    return 0;
}
