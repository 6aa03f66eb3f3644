// One headless mission played by the bot: a fresh world (seeded, an empty in-memory save unless
// a file is given), the chosen mission and level as the menu would hand them over, then frames
// of fixed length until a result panel has shown and the bot has pressed its button.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/observer.h"
#include "app/session.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"

namespace lf {

struct MissionRunOptions {
    SessionOptions session;
    int mission = 1;
    int level = 1;
    double frame_seconds = 1.0 / 60.0;
    double give_up_after = 900.0;  // game seconds
    bool real_time = false;        // sleeps so that a game second takes a second
    // Navigation meshes shared with other runs; none: the run builds its own.
    std::shared_ptr<NavMeshCache> meshes;
    // Scene, template and model files read by other runs over the same assets; none: the run
    // reads its own.
    std::shared_ptr<AssetLibrary::Files> files;
    // A replay file to record the run into (app/replay/replay_file.h); empty: none.
    std::filesystem::path record;
    // Shown the world once the mission scene is open, before the first frame (tests place
    // extra objects in it).
    std::function<void(World&)> at_start;
    // Shown the world as the run leaves it (tests compare it with a replay's).
    std::function<void(World&)> at_end;
    std::string audio_out;  // a WAV file for what the player heard; empty: none
};

struct MissionRun {
    MissionTally tally;
    std::vector<std::string> transcript;
    std::vector<std::string> errors;  // a scene that would not open, a damaged save
    // Templates that failed to load while the mission ran (a wave short of soldiers): the run
    // went on, but it is not the mission as shipped.
    std::vector<std::string> template_errors;
    double game_seconds = 0.0;
    std::uint64_t frames = 0;
};

// The mission scene of mission `m` (1-based); empty when there is none.
std::string mission_scene(int m);

// Errors from recording (a file that cannot be made) are the run's errors, before any frame.
MissionRun play_mission(const MissionRunOptions& options);

// A run as one run's output tells it: the heading, the transcript and the ending.
void print_run(std::ostream& out, const MissionRun& run, int mission, int level,
               std::uint64_t seed);

}  // namespace lf
