// Replay files: a session kept as what started it and what was fed to it, frame by frame, so
// that playing the frames again into a world started the same way ends in the same state. Text,
// one item a line, in this order:
//
//   lastfuse-replay 1                      the format and its version
//   version TEXT                           the build that recorded it
//   assets HEX                             a digest of the scenes and templates it played
//   seed N
//   clock "YYYY-MM-DD HH:MM:SS"            the device clock at the start
//   settings {JSON}                        every setting, flattened ("ads.cards": false)
//   save "KEY" int|float|text VALUE        one a saved value at the start (text: a JSON string)
//   start "SCENE" [MISSION LEVEL]          the scene opened; a mission and level handed to it
//   frames
//   step SECONDS                           the frame length from here on (when it changes)
//   FRAME                                  one frame: what was fed before it, or "." for nothing
//   .N                                     N frames in a row with nothing fed
//   after FRAME                            what came after the last frame (a script's last
//                                          steps), played without a step; at most once
//   end
//
// A FRAME is items separated by spaces: +KEY / -KEY (a key pressed / released), fire1 / fire0,
// p X,Y (the pointer), t X,Y (a tap), l DX,DY (look movement), s W,H (the screen size),
// c "PATH" X,Y (a widget clicked, where), v "PATH" VALUE (a slider moved), n "TEXT" (a note for
// the transcript: what a bot said it did), x "LINE" (a step of a window script that acted on the
// world itself, as `seed`, `pref set` or `move` do, played again at its place among the inputs).
// Floats are written so they read back exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/store/prefs.h"

namespace lf {

// A script's step in a frame, played before the frame's fed input number `before`.
struct ReplayStep {
    std::size_t before = 0;
    std::string line;

    bool operator==(const ReplayStep&) const = default;
};

struct ReplayFrame {
    double seconds = 1.0 / 60.0;
    std::vector<FedInput> fed;
    std::vector<std::string> notes;
    std::vector<ReplayStep> steps;

    bool operator==(const ReplayFrame&) const = default;
};

struct ReplayHeader {
    std::string version;
    std::string assets;
    std::uint64_t seed = 0;
    std::string clock;  // "YYYY-MM-DD HH:MM:SS"
    nlohmann::json settings = nlohmann::json::object();
    std::vector<std::pair<std::string, StoredValue>> save;
    std::string scene;
    int mission = 0;  // 0: none handed over
    int level = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    ReplayFrame after;  // fed after the last frame, with no step of its own
};

class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The build's version, as recordings name it.
const char* build_version();
// A digest of every scene and template file under `assets`, in path order.
std::string assets_digest(const std::filesystem::path& assets);

std::string write_replay_header(const ReplayHeader& header);
// One frame line, given the frame length of the frame before (a "step" line first if it differs).
std::string write_replay_frame(const ReplayFrame& frame, double previous_seconds);

// Throws ReplayError naming the file and line: not a replay, a damaged line, a cut-off file.
Replay read_replay(const std::filesystem::path& file);
Replay parse_replay(const std::string& text, const std::string& shown);

// Writes a replay as it goes, one frame a line; empty frames in a row are written as one ".N".
class ReplayWriter {
  public:
    // Throws ReplayError when the file cannot be made.
    ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void frame(const ReplayFrame& frame);
    // Writes what is pending, what came after the last frame and the end line; the destructor
    // does it (with nothing after) if not called.
    void close(const ReplayFrame& after = {});

  private:
    void flush_empty();

    std::filesystem::path path_;
    std::unique_ptr<std::ofstream> out_;
    double seconds_ = 1.0 / 60.0;
    std::uint64_t empty_ = 0;
    bool closed_ = false;
};

}  // namespace lf
