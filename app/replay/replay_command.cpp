/*
 * Plays a recorded session back through a fresh world and reports the outcome. run_replay() reads
 * the file, gives it to play_replay(), then prints the warnings, the errors and either the mission
 * run or the closing scene and saved values. play_replay() feeds a frame's inputs and then steps
 * the world by that frame's own length, so the order of calls is that of the recording. For
 * playback in the window, window_replay_words() turns the request into a command line of `play`
 * instead.
 */
#include "app/replay/replay_command.h"

#include <optional>
#include <ostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/autoplay/observer.h"
#include "app/replay/replay_session.h"
#include "engine/navigation/navigation.h"
#include "engine/store/prefs.h"

namespace lf {

Playback play_replay(const Replay& replay, const SessionOptions& session, double until,
                     std::shared_ptr<NavMeshCache> meshes) {
    Playback playback;
    playback.world = make_replay_world(replay.header, session, playback.warnings);
    World& world = *playback.world;
    // Done before the scene opens, so that the shared cache is in place by then.
    if (meshes) world.service<Navigation>().share_cache(std::move(meshes));
    if (!open_replay_scene(world, replay.header, playback.errors)) return playback;
    // A mission number above 0 marks a run played by the bot; without one there is no tally or
    // transcript to build. The observer is made once the scene is open.
    std::optional<Observer> observer;
    if (replay.header.mission > 0) observer.emplace(world);
    for (const ReplayFrame& frame : replay.frames) {
        // Tested before a frame, so the last one may pass `until`: with steps of 0.25 s and until
        // 0.6, frames start at 0, 0.25 and 0.5, and playback stops at 0.75.
        if (until >= 0.0 && world.time() >= until) break;
        // Inputs go in before the step, so that the step acts on them.
        feed_frame(world, frame, playback.warnings);
        world.step(frame.seconds);
        ++playback.run.frames;
        if (observer) {
            for (const std::string& note : frame.notes) observer->note(note);
            observer->watch();
        }
    }
    // Inputs recorded after the last step belong to the very end of the session. They are fed
    // without a step, and left out when `until` cut the playback short.
    if (playback.run.frames == replay.frames.size())
        feed_frame(world, replay.after, playback.warnings);
    playback.run.game_seconds = world.time();
    if (observer) {
        playback.run.tally = observer->tally();
        // No ending was seen before the frames ran out, so the run counts as timed out at the
        // present game time.
        if (playback.run.tally.ending.empty()) {
            playback.run.tally.ending = "timeout";
            playback.run.tally.time = world.time();
        }
        playback.run.transcript = observer->transcript();
    }
    return playback;
}

// The range checks apply to values given on the command line. The negative defaults of `until` and
// `at` are not checked and go on meaning "not given".
void add_replay_options(CLI::App& command, ReplayRequest& request) {
    command.add_option("file", request.file, "the replay file")->required();
    command.add_option("--until", request.until, "stop at this game time, in seconds")
        ->check(CLI::Range(0.0, 1e7));
    command.add_flag("--window", request.window, "play it in the window");
    command.add_option("--speed", request.speed, "in the window: times real time (0: no waiting)")
        ->check(CLI::Range(0.0, 1000.0));
    auto* shot = command.add_option("--screenshot", request.screenshot,
                                    "in the window: write the window to this PNG at --at");
    command.add_option("--at", request.at, "the game time of the screenshot, in seconds")
        ->check(CLI::Range(0.0, 1e7))
        ->needs(shot);
}

std::vector<std::string> window_replay_words(const ReplayRequest& request) {
    auto number = [](double value) {
        std::ostringstream text;
        // 17 significant digits bring a double back unchanged when the other command line parses
        // it.
        text.precision(17);
        text << value;
        return text.str();
    };
    std::vector<std::string> words = {"play", "--replay", request.file, "--speed",
                                      number(request.speed)};
    // Unset values are left out rather than passed on, as -1 would not pass a range check like the
    // one above.
    if (request.until >= 0.0) words.insert(words.end(), {"--until", number(request.until)});
    if (!request.screenshot.empty())
        words.insert(words.end(), {"--screenshot", request.screenshot});
    if (request.at >= 0.0) words.insert(words.end(), {"--at", number(request.at)});
    return words;
}

int run_replay(const ReplayRequest& request, const SessionOptions& session, std::ostream& out,
               std::ostream& err) {
    Replay replay;
    try {
        replay = read_replay(request.file);
    } catch (const ReplayError& e) {
        err << e.what() << "\n";
        return 1;
    }
    const Playback playback = play_replay(replay, session, request.until);
    // Warnings are printed first, also when the scene failed to open, since they may help to
    // explain the failure.
    for (const auto& w : playback.warnings) err << request.file << ": " << w << "\n";
    if (!playback.errors.empty()) {
        for (const auto& e : playback.errors) err << request.file << ": " << e << "\n";
        return 1;
    }
    const ReplayHeader& h = replay.header;
    if (h.mission > 0) {
        print_run(out, playback.run, h.mission, h.level, h.seed);
        return 0;
    }
    // Where the session ended: a session may leave its first scene.
    const std::string& scene = playback.world->scene_name();
    // Falls back to the recorded first scene when the world has no scene name to give.
    out << "scene " << (scene.empty() ? h.scene : scene) << " after " << playback.run.frames
        << " frames, " << playback.run.game_seconds << " s of game time\n";
    for (const auto& [key, value] : playback.world->prefs().entries())
        out << key << " " << stored_kind_name(value) << " " << format_value(value) << "\n";
    return 0;
}

}  // namespace lf
