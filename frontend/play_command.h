// The `play` subcommand: the game in a window from Main_MenuS (or --scene), real time, until
// the window closes or the game quits. --screenshot FILE --after SECONDS instead steps exactly
// that much game time in 1/60 s frames, presses the --click buttons on the way (one each half
// second, by object name), writes the window as a PNG and ends. --script FILE plays a window
// script (frontend/window_script.h) in the window from --scene and ends: 0 when every step
// passed, 1 otherwise.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/session.h"
#include "frontend/window.h"

namespace lf {

struct PlayRequest {
    WindowOptions window;
    std::string size;  // "WxH"
    std::string scene = "Main_MenuS";
    std::string screenshot;
    double after = 1.0;
    std::vector<std::string> clicks;
    std::string script;
};

void add_play_options(CLI::App& play, PlayRequest& request);

int run_play(const SessionOptions& session, PlayRequest request, std::ostream& out,
             std::ostream& err);

}  // namespace lf
