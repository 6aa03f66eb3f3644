// `lastfuse replay FILE`: plays a recorded session back headless, frame for frame, and prints
// how it ended: for a mission the bot played, the run as `autoplay` printed it (so the two
// outputs compare line for line); otherwise the scene, the game time and every saved value.
// What differs from the recording (build, assets) is said on stderr and the replay plays on.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/mission_run.h"
#include "app/replay/replay_file.h"
#include "app/session.h"

namespace CLI {
class App;
}

namespace lf {

struct ReplayRequest {
    std::string file;
    double until = -1.0;  // game seconds; negative: to the end
    // In the window (the play program plays it): its speed, and a screenshot at a game time.
    bool window = false;
    double speed = 1.0;
    std::string screenshot;
    double at = -1.0;
};

// The play program's words that play `request` in the window.
std::vector<std::string> window_replay_words(const ReplayRequest& request);

struct Playback {
    std::unique_ptr<World> world;  // as the last frame played left it; null if it never started
    MissionRun run;                // the transcript and tally, for a recorded mission
    std::vector<std::string> warnings;
    std::vector<std::string> errors;  // the scene would not open
};

// Plays `replay` headless up to game time `until` (negative: every frame), with navigation
// meshes shared with other playbacks if given.
Playback play_replay(const Replay& replay, const SessionOptions& session, double until = -1.0,
                     std::shared_ptr<NavMeshCache> meshes = nullptr);

void add_replay_options(CLI::App& command, ReplayRequest& request);

int run_replay(const ReplayRequest& request, const SessionOptions& session, std::ostream& out,
               std::ostream& err);

}  // namespace lf
