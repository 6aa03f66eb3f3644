// Layout benchmark: the window lays its canvas out again every frame; this is that work for the
// busiest screen (the main menu with the daily reward open over it, at 1920 x 1080), headless,
// with the real font metrics, and the layout check over the same screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "frontend/canvas_layout.h"
#include "frontend/layout_check.h"
#include "frontend/text_cache.h"
#include "frontend/texture_library.h"

namespace {

struct Screen {
    std::unique_ptr<lf::World> world = lf::make_world(lf::SessionOptions{});
    lf::TextCache text{lf::default_assets_dir()};
    // Picture sizes are read once, as the window's texture library keeps them.
    std::map<std::string, std::optional<glm::vec2>> pictures;
    lf::CanvasLayout layout{
        [this](const std::string& w, int px) { return text.measure(w, px); },
        [this](const std::string& s) {
            auto it = pictures.find(s);
            if (it == pictures.end())
                it = pictures.emplace(s, lf::picture_size(lf::default_assets_dir(), s)).first;
            return it->second;
        }};

    Screen() {
        world->open_scene("Main_MenuS");
        for (int i = 0; i < 90; ++i) world->step(1.0 / 60.0);
        layout.build(*world, 1280, 720);
        if (const lf::CanvasElement* daily = layout.find("Daily_Reward"); daily && daily->button)
            daily->button->click();
        for (int i = 0; i < 60; ++i) world->step(1.0 / 60.0);
    }
};

void canvas_layout(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.layout.build(*screen.world, 1920, 1080);
    state.counters["elements"] = static_cast<double>(screen.layout.elements().size());
}
BENCHMARK(canvas_layout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void layout_check(benchmark::State& state) {
    Screen screen;
    screen.layout.build(*screen.world, 1920, 1080);
    const auto has_picture = [](const std::string& s) {
        return lf::picture_size(lf::default_assets_dir(), s).has_value();
    };
    for (auto _ : state) benchmark::DoNotOptimize(lf::check_layout(screen.layout, has_picture));
}
BENCHMARK(layout_check)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    std::printf(
        "# canvas_layout_us: one layout of the main menu with the daily reward over it at "
        "1920x1080 (done every frame); goal under 1000 (a sixteenth of a 60 Hz frame)\n");
    if (s.count("canvas_layout")) std::printf("canvas_layout_us: %.1f\n", s["canvas_layout"] * 1e6);
    std::printf("# layout_check_us: the layout check of that screen; goal under 500\n");
    if (s.count("layout_check")) std::printf("layout_check_us: %.1f\n", s["layout_check"] * 1e6);
    return 0;
}
