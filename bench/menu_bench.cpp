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
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"

// POSIX leaves this declaration to the program; both spawns pass it on so the child inherits this
// process's environment.
extern char** environ;

namespace {

std::filesystem::path scenario_file() {
    // Written on the first call only, so all repetitions play the same file; the process id keeps
    // two benchmarks running at once apart.
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("lastfuse_menu_bench_" + std::to_string(getpid()) + ".scn");
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // child can open it.
        std::ofstream(path) << "load Main_MenuS\nframes 1\nexpect scene Main_MenuS\n";
        return path;
    }();
    return file;
}

void menu_cold_start(benchmark::State& state) {
    // posix_spawn wants writable char pointers, so each word lives in a string that outlasts the
    // loop. Building them here also keeps that work out of the timing.
    std::string program = LASTFUSE_BINARY;
    std::string command = "scenario";
    std::string file = scenario_file().string();
    std::string assets_flag = "--assets";
    std::string assets = LASTFUSE_ASSETS;
    char* argv[] = {program.data(),     command.data(), file.data(),
                    assets_flag.data(), assets.data(),  nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Silences only standard output, which would otherwise mix with the figures; the child's error
    // output still shows.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        // Returns an error number rather than setting errno, so anything but 0 means that no child
        // was started and there is nothing to wait for.
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start lastfuse");
            break;
        }
        int status = 0;
        // A signal can interrupt the wait; trying again makes sure the child is reaped and status
        // is filled in.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The exit code means something only after a normal exit, so a child killed by a signal is
        // caught by the first test. SkipWithError does not leave the loop by itself, hence the
        // break.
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

// One run of the executable with these words after its name, to its exit (status 0).
bool run_lastfuse(std::vector<std::string> words) {
    std::string program = LASTFUSE_BINARY;
    std::vector<char*> argv{program.data()};
    // By reference, since argv keeps pointers into the strings of words; pointers into copies
    // would dangle before the spawn.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started =
        posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ) == 0;
    // Released before the early return, so a failed start frees it too.
    posix_spawn_file_actions_destroy(&quiet);
    if (!started) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A headless command from a cold process: `lastfuse prefs list` on an empty save.
void cold_start(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() /
                      ("lastfuse_cold_start_" + std::to_string(getpid()) + ".db");
    for (auto _ : state) {
        if (!run_lastfuse({"prefs", "list", "--save", save.string()})) {
            state.SkipWithError("lastfuse prefs list failed");
            break;
        }
    }
    // Runs after a failure as well, and does nothing if no save file was made.
    std::filesystem::remove(save);
}
BENCHMARK(cold_start)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The position here is the benchmark's argument and the number in main's key, so a change in
// length must also be made in DenseRange and in main's loop.
const char* const missions[] = {"GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",
                                "GamePlayRegion04new", "GamePlayRegion05new", "GamePlayRegion06new",
                                "GamePlayRegion07new"};

// Each mission scene opened by a fresh process (start, settings, the scene with its navigation
// mesh, one frame, exit): what a player waits for on the first open of a launch.
void mission_first_open(benchmark::State& state) {
    // Argument 2, for example, opens GamePlayRegion03.
    const std::string scene = missions[state.range(0)];
    const auto file = std::filesystem::temp_directory_path() /
                      ("lastfuse_first_open_" + std::to_string(getpid()) + "_" + scene + ".scn");
    std::ofstream(file) << "load " << scene << "\nframes 1\nexpect scene " << scene << "\n";
    for (auto _ : state) {
        if (!run_lastfuse({"scenario", file.string(), "--assets", LASTFUSE_ASSETS})) {
            state.SkipWithError("the mission did not open");
            break;
        }
    }
    std::filesystem::remove(file);
}
// DenseRange includes both ends: 0 to 6 gives seven benchmarks, one for each mission.
BENCHMARK(mission_first_open)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void menu_open_in_process(benchmark::State& state) {
    for (auto _ : state) {
        // Created inside the loop, so the time covers setting up the world and, at the end of each
        // pass, destroying it.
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
    // Only now are all children done with the file. If menu_cold_start was filtered out, this call
    // writes the file and then removes it.
    std::filesystem::remove(scenario_file());
    using lf::bench::print_figure;
    // A benchmark that was filtered out or gave no median has no entry; indexing the map without
    // asking first would add a zero and print it as a figure.
    if (s.count("menu_cold_start")) {
        // Medians come in seconds, so 0.032 is printed as 32.000.
        print_figure("menu_cold_start_ms", s["menu_cold_start"] * 1e3,
                     "a fresh process to the first frame of Main_MenuS, headless; goal 50 or less");
    }
    if (s.count("menu_open_in_process")) {
        print_figure("menu_open_ms", s["menu_open_in_process"] * 1e3,
                     "a fresh world opening Main_MenuS and running its first frame; goal 10 or "
                     "less");
    }
    if (s.count("cold_start")) {
        print_figure("cold_start_ms", s["cold_start"] * 1e3,
                     "lastfuse prefs list from a cold process; goal 20 or less");
    }
    for (int i = 0; i < 7; ++i) {
        // The recorder also files results under the bare function name, but there each mission
        // overwrites the one before. The key with the argument keeps them apart:
        // "mission_first_open(2)" becomes "mission_first_open_ms.GamePlayRegion03".
        const std::string key = "mission_first_open(" + std::to_string(i) + ")";
        if (!s.count(key)) continue;
        const std::string name = std::string("mission_first_open_ms.") + missions[i];
        print_figure(name.c_str(), s[key] * 1e3,
                     "a fresh process opening the mission scene (its baked navigation mesh) and "
                     "running one frame; goal 30 or less");
    }
    return 0;
}
