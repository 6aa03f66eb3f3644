// Engine benchmarks: the frame loop's update dispatch against a bare loop of virtual calls over
// the same behaviours, the save's per-frame commit of many writes, and the commit of a typical
// frame at its 99th percentile. Ends with one "name: value" line per figure, each after a line
// saying what it measures and its goal.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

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

// A typical frame that saves: three writes, then the frame's commit, on a real file. The figures
// are the 99th and 99.9th percentiles of the commits' times: the frames a player would feel
// stall. 20,000 frames (five and a half minutes of play) take the log far past the thousand
// pages at which SQLite would checkpoint inside a commit.
void store_commit_p99(benchmark::State& state) {
    constexpr int frames = 20'000;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lastfuse_bench_p99_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        lf::Prefs prefs = lf::Prefs::open((dir / "save.db").string());
        std::vector<double> micros;
        micros.reserve(frames);
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            micros.clear();
            for (int frame = 0; frame < frames; ++frame) {
                prefs.set_int("Gold", frame);
                prefs.set_int("Weapon_Sub_Item2", frame & 1);
                prefs.set_float("Sensitivity", static_cast<float>(frame) * 0.5f);
                const auto t0 = Clock::now();
                prefs.commit();
                micros.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            std::sort(micros.begin(), micros.end());
            state.counters["p99_us"] = micros[micros.size() * 99 / 100];
            state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(store_commit_p99)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    using lf::bench::print_figure;
    if (s.count("frame_dispatch/ratio")) {
        print_figure("dispatch_ratio", s["frame_dispatch/ratio"],
                     "the world's frame dispatching update() to 10,000 behaviours over a bare "
                     "loop of virtual calls on them; goal 1.5 or less");
    }
    if (s.count("store_frame_commit")) {
        print_figure("store_write_us", s["store_frame_commit"] * 1e6 / writes_per_frame,
                     "one write of a frame of 1,000 writes and its commit, on a real file; goal "
                     "under 5");
    }
    if (s.count("store_commit_p99/p99_us")) {
        print_figure("store_commit_p99_us", s["store_commit_p99/p99_us"],
                     "the commit of a frame of three writes on a real file, 99th percentile "
                     "of 20,000 frames, in microseconds; goal 100 or less");
    }
    if (s.count("store_commit_p99/p999_us")) {
        print_figure("store_commit_p999_us", s["store_commit_p99/p999_us"],
                     "the same commits' 99.9th percentile, in microseconds (the checkpoints wait "
                     "for a pause or a scene load); goal 1,000 or less");
    }
    return 0;
}
