// Replay benchmark: a recorded bot run of mission 1 level 1 played back headless (game time
// against the real time it took, the mesh kept as in `autoplay --runs`), and what recording costs
// a frame: the run with a recorder against the same run without. Ends with "replay_speedup: X"
// and "recorder_frame_us: X".
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/autoplay/mission_run.h"
#include "app/replay/replay_command.h"
#include "bench/median_figures.h"

namespace {

std::filesystem::path replay_file() {
    return std::filesystem::temp_directory_path() / "lastfuse_replay_bench.lfreplay";
}

const std::shared_ptr<lf::NavMeshCache>& meshes() {
    static const auto kept = std::make_shared<lf::NavMeshCache>();
    return kept;
}

lf::MissionRunOptions run_options() {
    lf::MissionRunOptions options;
    options.session.seed = 1;
    options.meshes = meshes();
    return options;
}

void plain_run(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) frames = lf::play_mission(run_options()).frames;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(plain_run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void recorded_run(benchmark::State& state) {
    lf::MissionRunOptions options = run_options();
    options.record = replay_file();
    for (auto _ : state) benchmark::DoNotOptimize(lf::play_mission(options).frames);
}
BENCHMARK(recorded_run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void replayed_run(benchmark::State& state) {
    const lf::Replay replay = lf::read_replay(replay_file());
    double game_seconds = 0.0;
    for (auto _ : state)
        game_seconds = lf::play_replay(replay, {}, -1.0, meshes()).run.game_seconds;
    state.counters["game_seconds"] = game_seconds;
}
BENCHMARK(replayed_run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s["replayed_run"] > 0.0) {
        lf::bench::print_figure("replay_speedup",
                                s["replayed_run/game_seconds"] / s["replayed_run"],
                                "game seconds per real second of a recorded bot run of mission 1 "
                                "level 1 played back headless; goal 500 or more");
    }
    if (s["plain_run/frames"] > 0.0) {
        lf::bench::print_figure("recorder_frame_us",
                                (s["recorded_run"] - s["plain_run"]) * 1e6 / s["plain_run/frames"],
                                "what recording adds to a frame of that run (the recorded run "
                                "against the same run unrecorded); goal 5 or less");
    }
    return 0;
}
