// Window benchmark: one frame of the game window in the mission scene (events, the world's
// step, the 3D view, the canvas and the swap) under Xvfb with Mesa's software GL, and the share
// of it that the world's own step takes. Without a display it runs itself again under
// xvfb-run. Ends with "window_frame_ms: X" and "window_engine_share: Y".
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/median_figures.h"
#include "engine/ui/ui.h"
#include "frontend/game_window.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

void window_frame(benchmark::State& state) {
    lf::GameWindow game(lf::SessionOptions{}, lf::WindowOptions{});
    std::vector<std::string> errors;
    if (!game.open_scene("GamePlayRegion01", &errors)) {
        state.SkipWithError("GamePlayRegion01 does not open");
        return;
    }
    game.frame(frame_seconds);
    // The mission runs once its starting panel's Start is pressed.
    if (const lf::CanvasElement* start = game.layout().find("Start"); start && start->button)
        start->button->click();
    for (int i = 0; i < 30; ++i) game.frame(frame_seconds);
    double engine_ms = 0.0;
    double frame_ms = 0.0;
    for (auto _ : state) {
        game.frame(frame_seconds);
        engine_ms += game.engine_ms();
        frame_ms += game.frame_ms();
    }
    state.counters["engine_share"] = frame_ms > 0.0 ? engine_ms / frame_ms : 0.0;
}
BENCHMARK(window_frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("LASTFUSE_BENCH_UNDER_XVFB")) {
        setenv("LASTFUSE_BENCH_UNDER_XVFB", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x720x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "no display and no xvfb-run (./dev deps installs it)\n");
        return 1;
    }
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("window_frame")) std::printf("window_frame_ms: %.3f\n", s["window_frame"] * 1e3);
    if (s.count("window_frame/engine_share"))
        std::printf("window_engine_share: %.3f\n", s["window_frame/engine_share"]);
    return 0;
}
