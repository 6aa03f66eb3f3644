/*
 * Plays one mission without a player at the controls and returns what happened as a MissionRun.
 * play_mission builds a world, hands over the selected mission and level, opens the scene, then
 * repeats one cycle per frame: the Bot acts, the world steps, the Observer looks. The Observer's
 * tally and transcript become the result, with the sound report added at the end when an audio
 * file is asked for. Problems are collected as text in the run, and print_run writes them out
 * before the transcript.
 */
#include "app/autoplay/mission_run.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <thread>

#include "app/autoplay/bot.h"
#include "app/replay/replay_session.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixdown.h"
#include "engine/scene/asset_library.h"
#include "game/core/Game_Controller.h"

namespace lf {

namespace {

// The position is the mission number less one, so the order matters; the array's size is also the
// highest mission accepted.
constexpr std::array<const char*, 7> mission_scenes = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new"};

}  // namespace

// Mission 4 reads index 3, "GamePlayRegion04new"; 0 or 8 gives an empty string, which play_mission
// turns into an error.
std::string mission_scene(int m) {
    if (m < 1 || m > static_cast<int>(mission_scenes.size())) return {};
    return mission_scenes[static_cast<std::size_t>(m - 1)];
}

namespace {

// What the player heard, mixed from the run's audio record; the transcript says how it went.
void write_audio(World& world, const std::string& file, MissionRun& run) {
    const auto* assets = dynamic_cast<const AssetLibrary*>(world.scene_source());
    const HeadlessAudio* audio = world.service<AudioService>().headless();
    // Without an asset library to find the sounds in, or without a headless audio record, no file
    // is written and no error is added.
    if (!assets || !audio) return;
    MixdownReport report;
    std::string error;
    if (!write_mixdown(audio->records(), assets->root() / "sounds", world.unscaled_time(), file,
                       report, error)) {
        run.errors.push_back(error);
        return;
    }
    char peak[64];
    std::snprintf(peak, sizeof peak, "%.2f", report.peak);
    // The second figure appears only when it differs by more than half of the last printed digit:
    // a sum of 1.30 held to 0.98 prints "0.98 (held down from 1.30)".
    if (report.sum_peak > report.peak + 0.005f)
        std::snprintf(peak, sizeof peak, "%.2f (held down from %.2f)", report.peak,
                      report.sum_peak);
    std::string clips;
    for (const auto& [clip, times] : report.heard)
        clips += (clips.empty() ? "" : ", ") + clip + " " + std::to_string(times);
    run.transcript.push_back("sound: " + file + ", " + std::to_string(report.voices) +
                             " voices, peak " + peak + " (" + clips + ")");
    for (const auto& clip : report.missing)
        run.errors.push_back(file + ": clip \"" + clip + "\" has no sound file; left silent");
}

}  // namespace

MissionRun play_mission(const MissionRunOptions& options) {
    MissionRun run;
    const std::string scene = mission_scene(options.mission);
    if (scene.empty()) {
        run.errors.push_back("no mission " + std::to_string(options.mission) + " (1 to " +
                             std::to_string(mission_scenes.size()) + ")");
        return run;
    }
    std::unique_ptr<World> world = make_world(options.session);
    if (options.meshes) world->service<Navigation>().share_cache(options.meshes);
    if (auto* assets = dynamic_cast<AssetLibrary*>(world->scene_source()); assets && options.files)
        assets->share_files(options.files);
    // Errors logged while the world was being made are copied into the run, but do not stop it.
    for (const auto& line : world->log().lines()) {
        if (line.level == LogLevel::error) run.errors.push_back(line.text);
    }
    // What the level selection hands the mission scene.
    std::optional<Recorder> recorder;
    if (!options.record.empty()) {
        try {
            recorder.emplace(*world, options.session, options.record, scene, options.mission,
                             options.level);
        } catch (const ReplayError& e) {
            run.errors.push_back(e.what());
            return run;
        }
    }
    Game_Controller& game = Game_Controller::Instance();
    // Both selections must be set before open_scene, so that objects starting up with the scene
    // already find them.
    game.selected_Mission = options.mission;
    game.selected_Level = options.level;
    std::vector<std::string> errors;
    if (!world->open_scene(scene, &errors)) {
        run.errors.insert(run.errors.end(), errors.begin(), errors.end());
        run.template_errors = world->template_errors();
        return run;
    }
    if (options.at_start) options.at_start(*world);

    Bot bot(*world, options.session.seed);
    Observer observer(*world);
    const auto started = std::chrono::steady_clock::now();
    while (world->time() < options.give_up_after) {
        bot.act(options.frame_seconds);
        // The actions are taken once and used twice: recorded with the frame's length before the
        // step, and noted after it, so their transcript times are those of the stepped world.
        const std::vector<std::string> actions = bot.take_actions();
        if (recorder) recorder->frame(options.frame_seconds, actions);
        world->step(options.frame_seconds);
        ++run.frames;
        // Notes go in before watch(), because a noted "pressed Start" opens the wave and ending
        // checks that watch() makes in this same frame.
        for (const std::string& action : actions) observer.note(action);
        observer.watch();
        // Both are needed: an ending alone does not stop the run while the bot still has something
        // to do.
        if (bot.finished() && observer.ended()) break;
        if (options.real_time) {
            // Each wake-up is reckoned from the fixed start, not from the previous frame, so late
            // wake-ups do not add up.
            std::this_thread::sleep_until(started +
                                          std::chrono::duration<double>(world->unscaled_time()));
        }
    }
    run.tally = observer.tally();
    // An ending seen before the time limit is kept even if the bot never finished. For a timeout,
    // the time is the world's whole clock, not counted from the press of Start.
    if (run.tally.ending.empty()) {
        run.tally.ending = "timeout";
        run.tally.time = world->time();
    }
    run.transcript = observer.transcript();
    run.template_errors = world->template_errors();
    run.game_seconds = world->time();
    if (!options.audio_out.empty()) write_audio(*world, options.audio_out, run);
    if (options.at_end) options.at_end(*world);
    return run;
}

// A run that returned early still gets its heading and a last line, with an empty ending, 0.00 s
// and no kills.
void print_run(std::ostream& out, const MissionRun& run, int mission, int level,
               std::uint64_t seed) {
    for (const auto& e : run.errors) out << e << "\n";
    for (const auto& e : run.template_errors) out << e << "\n";
    out << "mission " << mission << " level " << level << " seed " << seed << "\n";
    for (const auto& line : run.transcript) out << line << "\n";
    char ending[160];
    std::snprintf(ending, sizeof(ending), "ending: %s after %.2f s, %d kills, damage taken %.3f\n",
                  run.tally.ending.c_str(), run.tally.time, run.tally.kills,
                  static_cast<double>(run.tally.damage));
    out << ending;
}

}  // namespace lf
