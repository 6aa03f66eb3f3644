// Window scripts: `lastfuse play --script FILE` plays a scenario (app/scenario/scenario.h) in
// the window. The window steps there (mouse click, move, down and up; key down, up and tap;
// wait; screenshot) become real SDL events pushed into the window's own event queue, each
// followed by a 1/60 s frame, so a script drives the same code a person does; every other step
// plays as in `lastfuse scenario`, with its frames played by the window.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace lf {

class GameWindow;

// Plays the script's text in the window, printing each failed step as "FILE:LINE: expected
// ..., got ..."; true when every step passed.
bool play_window_script(GameWindow& game, const std::string& file, std::string_view text,
                        std::ostream& out);

}  // namespace lf
