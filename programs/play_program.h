// `lastfuse play ...` runs lastfuse-play, the window's program beside the running executable,
// with the same arguments, so that the headless commands never load a window library.
#pragma once

#include <string>
#include <vector>

namespace lf {

// Replaces this process with lastfuse-play; returns 1, with a message naming the file, only
// when it cannot be started.
int run_play_program(char** argv);
// The same with these words after the program's name ("play", "--replay", FILE, ...).
int run_play_program(const std::vector<std::string>& words);

}  // namespace lf
