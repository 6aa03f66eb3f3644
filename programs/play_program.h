// `lastfuse play ...` runs lastfuse-play, the window's program beside the running executable,
// with the same arguments, so that the headless commands never load a window library.
#pragma once

namespace lf {

// Replaces this process with lastfuse-play; returns 1, with a message naming the file, only
// when it cannot be started.
int run_play_program(char** argv);

}  // namespace lf
