// Ducking: while a voice-over plays, every other voice (effects and music) turns down so that
// the words stay clear over a fight (an automatic rifle at the ears included); when the last
// voice-over ends they come back up. The gain glides there over `attack` seconds and back over
// `release`, so a shot never jumps in level.
#pragma once

namespace lf {

struct DuckingSettings {
    float depth = 0.2f;     // the others' gain under a voice-over (-14 dB)
    float attack = 0.06f;   // seconds to go down
    float release = 0.45f;  // seconds to come back
};

class Ducking {
  public:
    explicit Ducking(DuckingSettings settings = {}) : settings_(settings) {}

    // Moves the gain `seconds` on, towards its depth while `voice_over` plays, else towards 1;
    // the gain after.
    float step(bool voice_over, double seconds);
    float gain() const { return gain_; }

  private:
    DuckingSettings settings_;
    float gain_ = 1.0f;
};

}  // namespace lf
