// Scenario files: the grammar of the scripted sessions that `lastfuse scenario` plays. This
// header turns a file's text into steps with their line numbers, or into errors, without a
// world; the runner (scenario_runner.h) gives the steps their meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/value.h"
#include "engine/platform/clock.h"

namespace lf {

// One step a line; `#` starts a comment outside quotes; blank lines are skipped. A "text" is
// in double quotes, with \" and \\ as its only escapes. NAME, PATH and KEY are a bare word or a
// "text" (for names with spaces or '#'). Step words and their arguments (the order of `args`):
//
//   load SCENE                           string
//   run SECONDS                          double   (0 to 3600, an integer or a number with a dot)
//   frames N                             uint64   (0 to 216000, an hour of frames)
//   seed N                               uint64   (the gameplay and the cosmetic streams)
//   replay FILE [SECONDS]                string, double (-1: to the end): starts the world as the
//                                        replay file (beside the scenario) started and plays its
//                                        frames, up to that game time; a scenario's first step
//   clock "YYYY-MM-DD HH:MM:SS"          DateTime
//   clock +SECONDS                       double   (up to 100 years)
//   call TYPE.METHOD [ARG]               Member [, Value]
//   click PATH | activate PATH | deactivate PATH          string
//   pref set KEY int|float|text VALUE    string, Value (int, float or text, as the kind says)
//   set TYPE.FIELD [at PATH] JSON|VALUE  Member, json (the rest of the line; VALUE as for call)
//                                        [, string: PATH]
//   timescale X                          double   (as the game's pause and resume set it)
//   expect pref KEY VALUE|absent         string, Value (int, float, text; none for absent)
//   expect field TYPE.FIELD [at PATH] VALUE               Member, string (the rest of the
//                                        line, as written) [, string: PATH]
//   expect active PATH true|false        string, Value (bool)
//   expect gone PATH                     string: no object at PATH (an inactive one is there)
//   expect text PATH "TEXT"              string, Value (text)
//   expect scene NAME                    string
//   expect timescale X                   double
//   expect log "TEXT" | expect nolog "TEXT"               Value (text)
//   move PATH X Y Z | move PATH to OTHERPATH              string, double x3 | string, string
//   look PATH X Y Z                      string, double x3 (turns the object to face the point)
//   press KEY                            string (held for one frame, then released)
//   hold KEY SECONDS                     string, double (held for that long, then released)
//   expect near PATH X Y Z R             string, double x4 (within R of the point)
//
// A PATH is a path from the top ("Canvas/HUD/Pause") or "//NAME" or "//NAME/CHILD/...": an object
// named NAME anywhere in the loaded scenes, or the object at that path below one; the first
// active one in hierarchy order if any, else the first one.
// A field step without `at PATH` reads or writes the first live component of TYPE anywhere (or
// the class-wide field); with it, the first component of TYPE on the object at PATH.
// KEY is a key name of engine/input/key.h ("w", "space", "escape"); coordinates are world units.
//   expect audible PATH true|false       string, Value (bool): some audio source on the object
//                                        plays (clip or one-shot), unmuted, above volume 0
//   expect heard CLIP true|false         string, Value (bool): a voice of CLIP has started,
//                                        heard above volume 0, since the session began
//   ads rewarded ready|notready          Value (bool)
//   ads rewarded result Failed|Skipped|Finished           Value (text)
//   ads supported true|false             Value (bool)
//   ads config loaded|failed             Value (bool: loaded)
//   ads clear
//   expect ads "REQUEST", "REQUEST", ... | expect ads none     json (a list of texts)
//   expect opened "ADDRESS"              Value (text): the address was handed to the platform
//   net serve PATH "BODY"                string, Value (text); PATH starts with /
//   net serve PATH file FILE             string, string (FILE beside the scenario file)
//   net fail PATH STATUS                 string, uint64 (400 to 599)
//   net down | net up                    none: the loopback server refuses / takes connections
//
// The first net step starts the scenario's loopback web server and points the online settings
// at it (scenario_network.h).
//
// Window steps, played only in a window (`lastfuse play --script FILE`), where they become real
// SDL events in the window's own queue, each followed by a frame; there every step that plays
// time (run, frames, press, hold, wait) plays the window's frames. With `--record`, what the
// window was fed is kept, and so are the steps that act on the world itself (seed, pref set,
// move, set, call, ...: is_recorded_step in scenario_runner.h), in their places:
//   mouse click X Y | mouse click NAME   double x2 (pixels from the top left) | string (a widget,
//                                        clicked at its centre on screen)
//   mouse move DX DY                     double x2 (pixels, y down)
//   mouse down | mouse up                none: the left button, where the pointer is
//   key down|up|tap KEY                  string (a key name, or f1 to f12)
//   wait SECONDS                         double (game time, in 1/60 s frames)
//   screenshot FILE                      string (a PNG of the window)
//
// ARG and VALUE: an integer (32-bit), a number with a dot (0.5, -2.), a "text", or true/false.
// To add a step: a form in scenario.cpp's table and a function in one of the runner's files of
// steps (scenario_steps.h).

struct Member {
    std::string type;
    std::string name;
};

using StepArg =
    std::variant<std::string, Member, double, std::uint64_t, Value, DateTime, nlohmann::json>;

struct Step {
    int line = 0;
    std::string word;  // the step word with its sub-word: "load", "expect field", "pref set"
    std::vector<StepArg> args;
    std::string source;  // the line without its comment, for messages
};

// Reported as "FILE:LINE: expected EXPECTED, got GOT".
struct StepError {
    int line = 0;
    std::string expected;
    std::string got;
};

struct Scenario {
    std::vector<Step> steps;
    std::vector<StepError> errors;  // every line that is not a step, in line order
};

Scenario parse_scenario(std::string_view text);

// Whether the step word is one of the window steps above.
bool is_window_step(std::string_view word);

// Whether a field's shown text (TypeInfo::read_field) is what `expect field` wrote: both read as
// JSON compare by structure, numbers numerically (0.5 == 0.50, 2. == 2); otherwise the texts
// compare.
bool field_text_matches(std::string_view expected, std::string_view shown);

// Equal within float precision: a float field shows nine digits (0.100000001) where a step
// writes the short form (0.1).
bool numbers_match(double a, double b);

// A value as a step writes it: 5, 0.5, "text", true.
std::string show_value(const Value& value);

}  // namespace lf
