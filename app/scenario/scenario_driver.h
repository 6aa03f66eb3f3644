// ScenarioDriver: what plays a scenario's frames and its window steps, one per world. Headless
// (the default) a frame is one world step of 1/60 s and a window step cannot run; a window
// playing a script (`lastfuse play --script`) fills both in, so that every step that plays time
// goes through the window's own frames.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/scenario/scenario.h"
#include "engine/core/world.h"

namespace lf {

struct WindowStepResult {
    bool passed = true;
    bool fatal = false;  // the file stops here
    std::string expected;
    std::string got;
};

class ScenarioDriver final : public WorldService {
  public:
    static constexpr double frame_seconds = 1.0 / 60.0;

    explicit ScenarioDriver(World& world) : world_(world) {}

    std::function<void()> frame;
    std::function<WindowStepResult(const Step&)> window_step;
    // Told of every step that passed and acts on the world itself, for a recording to keep.
    std::function<void(const Step&)> step_played;

    void play_frame() {
        if (frame) {
            frame();
        } else {
            world_.step(frame_seconds);
        }
    }

  private:
    World& world_;
};

}  // namespace lf
