// Mission benchmark: one frame of mission 7 with its whole first wave alive and firing at a
// player who cannot die, with the share of it spent in the world's finds; one frame of
// GamePlayRegion01 with a full wave alive and the bomb counting down; each mission scene's load
// with its navigation mesh already cached. Figures are medians over repetitions:
//   mission_frame_us: X          (mission 7, full wave; goal 250 or less)
//   mission_frame_find_share: X  (its finds' share of the frame; goal near 0, under 0.01)
//   mission1_frame_us: X         (goal under 16,667)
//   mission_shot_us: X           (a player's shot at the nearest soldier of the wave, decided
//                                 against the posed hit volumes of every body; goal 50 or less)
//   mission_load_ms: X           (GamePlayRegion01; goal 30 or less)
//   mission_load_ms.SCENE: X for each of the seven scenes (goal 30 or less each)
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/median_figures.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_scan.h"
#include "kits/shooter/hit_volumes.h"
#include "kits/shooter/hooks.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// Mission 7 level 1 as the level selection opens it: Start pressed, the first wave (eight
// soldiers, a tenth of a second apart) out and fighting; the player is made unkillable so the
// frames measured are a fight, not an end panel. Each iteration times one second of frames in a
// fresh world and reports the time per frame.
void mission7_wave_frame(benchmark::State& state) {
    constexpr int measured_frames = 60;
    lf::LookupTime lookups;
    double measured_seconds = 0.0;
    int measured = 0;
    int soldiers = 0;
    std::uint64_t shots = 0;
    for (auto _ : state) {
        auto world = lf::make_world({});
        Game_Controller& game = Game_Controller::Instance();
        game.selected_Mission = 7;
        game.selected_Level = 1;
        std::vector<std::string> errors;
        if (!world->open_scene("GamePlayRegion07new", &errors)) {
            state.SkipWithError(errors.empty() ? "the scene did not open" : errors.front().c_str());
            return;
        }
        world->step(frame_seconds);
        world->find_path("Canvas/StartingPanel/Start")->get_component<lf::Button>()->click();
        for (int i = 0; i < 90; ++i) world->step(frame_seconds);
        lf::GameObject* player = world->find(lf::shooter::player_name);
        auto* health =
            player ? player->get_component_in_children<lf::shooter::DamageHandler>() : nullptr;
        if (!health) {
            state.SkipWithError("no player to keep alive");
            return;
        }
        health->max_health = health->health = 1e9f;
        // Among the soldiers, where each of them sees the player and fires.
        glm::vec3 middle(0.0f);
        int counted = 0;
        for (auto* handler : world->find_all<lf::shooter::DamageHandler>()) {
            if (handler == health) continue;
            middle += handler->game_object().root().transform().position();
            ++counted;
        }
        if (counted > 0) player->transform().set_position(middle / static_cast<float>(counted));
        for (int i = 0; i < 60; ++i) world->step(frame_seconds);
        auto& events = world->service<lf::shooter::CombatEvents>();
        const std::uint64_t first_event = events.last_serial();
        world->time_lookups(&lookups);
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < measured_frames; ++i) world->step(frame_seconds);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        world->time_lookups(nullptr);
        state.SetIterationTime(seconds / measured_frames);
        measured_seconds += seconds;
        measured += measured_frames;
        soldiers = 0;
        for (auto* handler : world->find_all<lf::shooter::DamageHandler>())
            if (handler != health && handler->health > 0.0f) ++soldiers;
        for (const auto& event : events.since(first_event))
            if (event.kind == lf::shooter::CombatEventKind::shot && !event.by_player) ++shots;
    }
    state.counters["soldiers"] = soldiers;
    state.counters["soldier_shots"] = static_cast<double>(shots);
    state.counters["find_share"] =
        measured_seconds > 0.0 ? lookups.seconds / measured_seconds : 0.0;
    state.counters["finds"] = measured > 0 ? static_cast<double>(lookups.calls) / measured : 0.0;
}
BENCHMARK(mission7_wave_frame)
    ->Iterations(5)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true);

void mission_frame(benchmark::State& state) {
    auto world = lf::make_world({});
    std::vector<std::string> errors;
    if (!world->open_scene("GamePlayRegion01", &errors)) {
        state.SkipWithError(errors.empty() ? "the scene did not open" : errors.front().c_str());
        return;
    }
    world->step(frame_seconds);
    world->find_path("Canvas/StartingPanel/Start")->get_component<lf::Button>()->click();
    // The wave is out by 0.6 s; the bomb counts from 16 s at the latest.
    for (int i = 0; i < 60 * 17; ++i) world->step(frame_seconds);
    for (auto _ : state) {
        world->step(frame_seconds);
        benchmark::ClobberMemory();
    }
    state.counters["enemies"] = world->find_first<GameController>()->created_Obj;
}
BENCHMARK(mission_frame)->Repetitions(5)->ReportAggregatesOnly(true);

// Each shot is fired in a frame of its own, so that every body near its line is posed afresh.
void mission_shot(benchmark::State& state) {
    auto world = lf::make_world({});
    if (!world->open_scene("GamePlayRegion01")) {
        state.SkipWithError("the scene did not open");
        return;
    }
    world->step(frame_seconds);
    world->find_path("Canvas/StartingPanel/Start")->get_component<lf::Button>()->click();
    for (int i = 0; i < 60 * 2; ++i) world->step(frame_seconds);
    // The player 8 units in front of the first armed body (one with a hit zone), aiming at his
    // belly.
    lf::shooter::HitVolumes* body = nullptr;
    for (auto* volumes : world->find_all<lf::shooter::HitVolumes>()) {
        if (!body && volumes->zone.alive()) body = volumes;
    }
    if (!body) {
        state.SkipWithError("no soldier with hit volumes");
        return;
    }
    const glm::vec3 at = body->transform().position();
    world->find("PlayerController")->transform().set_position(at + glm::vec3(0.0f, 1.0f, 8.0f));
    world->set_time_scale(0.0f);  // the wave holds still where it stands
    world->step(frame_seconds);
    const glm::vec3 eye = world->find("Camera")->transform().position();
    const glm::vec3 aim = body->centre_of("spine").value_or(at);
    const std::vector<lf::TemplateRef> none;
    // No damage, so the soldier stays to be shot at again.
    const lf::shooter::HitScanShot shot{.origin = eye,
                                        .direction = glm::normalize(aim - eye),
                                        .damage = 0.0f,
                                        .impact_effects = none,
                                        .by_player = true};
    for (auto _ : state) {
        state.PauseTiming();
        world->step(frame_seconds);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lf::shooter::hit_scan(shot));
    }
    const auto events = world->service<lf::shooter::CombatEvents>().since(0);
    state.counters["on_body"] =
        !events.empty() && events.back().kind == lf::shooter::CombatEventKind::hit;
}
BENCHMARK(mission_shot)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr const char* mission_scenes[] = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new"};

void mission_load(benchmark::State& state) {
    const char* scene = mission_scenes[state.range(0)];
    auto world = lf::make_world({});
    world->open_scene(scene);  // builds and caches the navigation mesh
    for (auto _ : state) {
        state.PauseTiming();
        world->open_scene("Main_MenuS");
        state.ResumeTiming();
        world->open_scene(scene);
    }
}
BENCHMARK(mission_load)
    ->DenseRange(0, 6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    using lf::bench::print_figure;
    if (s.count("mission7_wave_frame")) {
        print_figure("mission_frame_us", s["mission7_wave_frame"] * 1e6,
                     "one frame of mission 7 with its first wave of 8 soldiers alive and firing, "
                     "in microseconds; goal 250 or less");
        print_figure("mission_frame_find_share", s["mission7_wave_frame/find_share"],
                     "the share of that frame spent in the world's finds by name, path, tag and "
                     "type; goal near 0 (under 0.01)");
        print_figure("mission_frame_finds", s["mission7_wave_frame/finds"],
                     "the world's finds in that frame (each timed, which the share includes); "
                     "no goal");
        print_figure("mission_frame_soldiers", s["mission7_wave_frame/soldiers"],
                     "soldiers alive at the end of the measured second; goal 8 (the whole wave)");
        print_figure("mission_frame_soldier_shots", s["mission7_wave_frame/soldier_shots"],
                     "the soldiers' shots over the 5 measured seconds of the median repetition; "
                     "goal more than 0 (they fight)");
    }
    if (s.count("mission_frame")) {
        print_figure("mission1_frame_us", s["mission_frame"] * 1e6,
                     "one frame of a running mission 1, in microseconds; goal under 16,667 (60 "
                     "frames a second), the less the better");
    }
    if (s.count("mission_shot")) {
        print_figure("mission_shot_us", s["mission_shot"] * 1e6,
                     "one player's shot in a running mission, decided against the posed hit "
                     "volumes of the bodies near its line; goal 50 or less");
    }
    for (int i = 0; i < 7; ++i) {
        const std::string key = "mission_load(" + std::to_string(i) + ")";
        if (!s.count(key)) continue;
        const std::string name = std::string("mission_load_ms.") + mission_scenes[i];
        if (i == 0) {
            print_figure("mission_load_ms", s[key] * 1e3,
                         "opening mission 1 again in a world that has opened it; goal 30 or less");
        }
        print_figure(name.c_str(), s[key] * 1e3,
                     "opening the mission again in a world that has opened it; goal 30 or less");
    }
    return 0;
}
