// Recording a session and playing one back. A recorder is made once the world is set up and
// before the first scene opens: it writes the header from the world as it stands (seed, clock,
// settings, every saved value) and then, once a frame, what the input service was fed. Playing
// back makes a world as the header says and feeds each frame's items before stepping it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/replay_file.h"
#include "app/session.h"

namespace lf {

class Recorder {
  public:
    // Throws ReplayError when the file cannot be made.
    Recorder(World& world, const SessionOptions& session, const std::filesystem::path& file,
             std::string scene, int mission = 0, int level = 0);

    // Call just before world.step(seconds); `notes` join the frame (a bot's own account).
    void frame(double seconds, std::vector<std::string> notes = {});
    // A script's step that acted on the world itself (scenario_runner.h's is_recorded_step),
    // kept in its place among the frame's inputs.
    void step_played(std::string line);
    // Writes the end, keeping a script's steps after the last frame; the destructor does it.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    void close();

  private:
    World& world_;
    ReplayWriter writer_;
    std::vector<FedInput> fed_;  // taken early, as a step was played after them
    std::vector<ReplayStep> steps_;
};

ReplayHeader header_of(World& world, const SessionOptions& session, std::string scene, int mission,
                       int level);

// A world made as the header says: `session`'s assets, an in-memory save holding the header's
// values, its seed, clock and settings; the scene is not opened yet. What differs from the
// recording (the build, the assets, a setting this build lacks) is appended to `warnings`.
std::unique_ptr<World> make_replay_world(const ReplayHeader& header, SessionOptions session,
                                         std::vector<std::string>& warnings);

// The same start on a world already made (a scenario's), over the assets folder it plays: its
// generator seeded, then the header's clock, settings and saved values laid over what it has.
void apply_replay_start(World& world, const ReplayHeader& header,
                        const std::filesystem::path& assets, std::vector<std::string>& warnings);

// Opens the header's scene, handing over its mission and level; false with the loader's errors.
bool open_replay_scene(World& world, const ReplayHeader& header, std::vector<std::string>& errors);

// Feeds one frame's items to the input service and plays its script steps in their places. A
// widget that is not there (the replay has gone its own way), or a step that does not run, is
// appended to `warnings` and skipped.
void feed_frame(World& world, const ReplayFrame& frame, std::vector<std::string>& warnings);

}  // namespace lf
