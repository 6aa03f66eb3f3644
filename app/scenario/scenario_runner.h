// The scenario runner: plays scripted sessions (grammar in scenario.h) headless against the real
// scenes, one fresh world and empty in-memory save per file, and reports each failed step as
// "FILE:LINE: expected ..., got ...", then "N passed, M failed" over the files.
//
// A failed `expect` is reported and the file goes on. A step that cannot run (unknown type,
// operation, field or path; a scene that does not load; an argument the operation does not
// take; an error thrown by game code) is reported and ends that file, since what follows would
// only repeat it. A file with lines that are not steps is not played at all: every such line is
// reported. A file with no steps fails ("expected a step, got an empty file"), as it checks
// nothing. An unreadable file is reported as "FILE: expected a readable file, got ...".
//
// TYPE.NAME steps act on the first live component of that type (or a subtype) in hierarchy
// order, active or not; class-wide operations and fields need none. `run` plays frames of
// 1/60 s real time, rounded to the nearest frame.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/scenario.h"
#include "app/session.h"

namespace lf {

// Plays the steps in `world`, printing each failed step; true when every step passed.
bool play_scenario(World& world, const std::string& file, const Scenario& scenario,
                   std::ostream& out);

// Parses `text` and plays it in a fresh world made from `options` with an in-memory save.
bool run_scenario(const std::string& file, std::string_view text, const SessionOptions& options,
                  std::ostream& out);

// Whether a step acts on the world itself rather than through the input service or by playing
// frames (seed, pref set, move, set, call, ...): what a recording of a script must keep.
bool is_recorded_step(std::string_view word);

// Plays a step kept in a recording (its line as the script wrote it) in `world`; empty when it
// ran, else what went wrong.
std::string play_recorded_step(World& world, std::string_view line);

// Exit status: 0 when every file passed, 1 otherwise.
int run_scenarios(const std::vector<std::string>& files, const SessionOptions& options,
                  std::ostream& out);

}  // namespace lf
