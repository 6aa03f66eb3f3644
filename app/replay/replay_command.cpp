#include "app/replay/replay_command.h"

#include <optional>
#include <ostream>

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
    if (meshes) world.service<Navigation>().share_cache(std::move(meshes));
    if (!open_replay_scene(world, replay.header, playback.errors)) return playback;
    std::optional<Observer> observer;
    if (replay.header.mission > 0) observer.emplace(world);
    for (const ReplayFrame& frame : replay.frames) {
        if (until >= 0.0 && world.time() >= until) break;
        feed_frame(world, frame, playback.warnings);
        world.step(frame.seconds);
        ++playback.run.frames;
        if (observer) {
            for (const std::string& note : frame.notes) observer->note(note);
            observer->watch();
        }
    }
    playback.run.game_seconds = world.time();
    if (observer) {
        playback.run.tally = observer->tally();
        if (playback.run.tally.ending.empty()) {
            playback.run.tally.ending = "timeout";
            playback.run.tally.time = world.time();
        }
        playback.run.transcript = observer->transcript();
    }
    return playback;
}

void add_replay_options(CLI::App& command, ReplayRequest& request) {
    command.add_option("file", request.file, "the replay file")->required();
    command.add_option("--until", request.until, "stop at this game time, in seconds")
        ->check(CLI::Range(0.0, 1e7));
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
    out << "scene " << h.scene << " after " << playback.run.frames << " frames, "
        << playback.run.game_seconds << " s of game time\n";
    for (const auto& [key, value] : playback.world->prefs().entries())
        out << key << " " << stored_kind_name(value) << " " << format_value(value) << "\n";
    return 0;
}

}  // namespace lf
