// Menu benchmarks: a cold start of the executable, headless, to the first frame of Main_MenuS
// (a fresh process playing a two-step scenario: load the menu, run one frame), and the same
// inside one process (a fresh world opening the menu and running its first frame). Ends with
// one "name: value" line per figure.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session.h"
#include "bench/median_figures.h"

extern char** environ;

namespace {

std::filesystem::path scenario_file() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("lastfuse_menu_bench_" + std::to_string(getpid()) + ".scn");
        std::ofstream(path) << "load Main_MenuS\nframes 1\nexpect scene Main_MenuS\n";
        return path;
    }();
    return file;
}

void menu_cold_start(benchmark::State& state) {
    std::string program = LASTFUSE_BINARY;
    std::string command = "scenario";
    std::string file = scenario_file().string();
    std::string assets_flag = "--assets";
    std::string assets = LASTFUSE_ASSETS;
    char* argv[] = {program.data(),     command.data(), file.data(),
                    assets_flag.data(), assets.data(),  nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start lastfuse");
            break;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lastfuse did not reach the menu's first frame");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(menu_cold_start)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void menu_open_in_process(benchmark::State& state) {
    for (auto _ : state) {
        auto world = lf::make_world({});
        if (!world->open_scene("Main_MenuS")) {
            state.SkipWithError("Main_MenuS does not open");
            break;
        }
        world->step(1.0 / 60.0);
        benchmark::DoNotOptimize(world->frame_count());
    }
}
BENCHMARK(menu_open_in_process)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    std::filesystem::remove(scenario_file());
    if (s.count("menu_cold_start"))
        std::printf("menu_cold_start_ms: %.2f\n", s["menu_cold_start"] * 1e3);
    if (s.count("menu_open_in_process"))
        std::printf("menu_open_ms: %.2f\n", s["menu_open_in_process"] * 1e3);
    return 0;
}
