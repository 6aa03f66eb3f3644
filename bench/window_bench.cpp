// Window benchmark: one frame of the game window at 1280 x 720 in the mission scene in a
// firefight (events, the world's step, the 3D view with six soldiers firing at the player and
// their tracers, flashes and impacts, the weapon in hand, the canvas, the HUD and the swap)
// under Xvfb with Mesa's software GL, and the share of it that the world's own step takes.
// It runs again with the 3D view at 3/4 of the window (the render scale setting). Without a
// display it runs itself again under xvfb-run. Ends with "window_frame_ms: X",
// "window_frame_ms_scale75: X" and
// "window_engine_share: Y".
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/median_figures.h"
#include "engine/config/settings.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/ui.h"
#include "frontend/game_window.h"
#include "game/actors/EnemyController.h"
#include "kits/shooter/shooter.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// The argument is the render scale in hundredths: at 100 the 3D view has the window's pixels.
void window_frame(benchmark::State& state) {
    lf::GameWindow game(lf::SessionOptions{}, lf::WindowOptions{});
    if (state.range(0) != 100) {
        const std::string problem = game.world().service<lf::Settings>().set(
            "window.render_scale", static_cast<double>(state.range(0)) / 100.0);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    std::vector<std::string> errors;
    if (!game.open_scene("GamePlayRegion01", &errors)) {
        state.SkipWithError("GamePlayRegion01 does not open");
        return;
    }
    game.frame(frame_seconds);
    // The mission runs once its starting panel's Start is pressed.
    if (const lf::CanvasElement* start = game.layout().find("Start"); start && start->button)
        start->button->click();
    // The first wave comes one soldier each 0.1 s.
    for (int i = 0; i < 60; ++i) game.frame(frame_seconds);
    // Six soldiers in an arc 12 units in front of the player, held there, aiming at him.
    lf::World& world = game.world();
    lf::GameObject* camera = world.find("Camera");
    std::vector<lf::shooter::Shooter*> guns;
    for (EnemyController* soldier : world.find_all<EnemyController>()) {
        if (guns.size() == 6 || !camera) break;
        lf::GameObject& root = soldier->game_object().root();
        auto* gun = root.get_component_in_children<lf::shooter::Shooter>();
        if (!gun) continue;
        const float angle = glm::radians(-25.0f + 10.0f * static_cast<float>(guns.size()));
        const glm::vec3 eye = camera->transform().position();
        const glm::vec3 ahead = camera->transform().forward();
        const glm::vec3 side = glm::normalize(glm::vec3(ahead.z, 0.0f, -ahead.x));
        root.transform().set_position(eye +
                                      (ahead * std::cos(angle) + side * std::sin(angle)) * 12.0f -
                                      glm::vec3(0.0f, 1.4f, 0.0f));
        soldier->set_enabled(false);
        if (auto* agent = root.get_component<lf::NavMeshAgent>()) agent->set_enabled(false);
        guns.push_back(gun);
    }
    if (guns.size() < 6) {
        state.SkipWithError("fewer than six soldiers in the first wave");
        return;
    }
    lf::Image* health = nullptr;
    if (const lf::CanvasElement* bar = game.layout().find("PlayerHealth")) health = bar->image;
    double engine_ms = 0.0;
    double frame_ms = 0.0;
    for (auto _ : state) {
        // Each fires as often as its gun allows; the player's health is topped up to stay in.
        for (lf::shooter::Shooter* gun : guns) {
            const glm::vec3 from = gun->transform().position();
            const glm::vec3 to = camera->transform().position() - glm::vec3(0.0f, 0.3f, 0.0f);
            gun->transform().set_rotation(glm::quatLookAt(-glm::normalize(to - from), {0, 1, 0}));
            gun->fire();
        }
        if (health) health->set_fill_amount(1.0f);
        game.frame(frame_seconds);
        engine_ms += game.engine_ms();
        frame_ms += game.frame_ms();
    }
    state.counters["engine_share"] = frame_ms > 0.0 ? engine_ms / frame_ms : 0.0;
}
BENCHMARK(window_frame)
    ->Arg(100)
    ->Arg(75)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
    std::printf(
        "# window_frame_ms: median wall time of one window frame at 1280x720 with six soldiers "
        "firing, software GL under Xvfb; goal 16.7 or under\n");
    if (s.count("window_frame(100)"))
        std::printf("window_frame_ms: %.3f\n", s["window_frame(100)"] * 1e3);
    std::printf(
        "# window_frame_ms_scale75: the same with the 3D view drawn at 3/4 of the window's size "
        "(the window.render_scale setting); goal 16.7 or under\n");
    if (s.count("window_frame(75)"))
        std::printf("window_frame_ms_scale75: %.3f\n", s["window_frame(75)"] * 1e3);
    std::printf("# window_engine_share: the world's own step as a share of that frame\n");
    if (s.count("window_frame/engine_share"))
        std::printf("window_engine_share: %.3f\n", s["window_frame/engine_share"]);
    return 0;
}
