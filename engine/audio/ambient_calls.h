// AmbientCalls: now and then, one of `clips` sounds from one of the object's children (the
// object itself when it has none), after a gap of `min_gap` to `max_gap` seconds of game time: a
// far-off dog, a siren, a gust over the walls. Placed effects through the audio service, so they
// pan and fade with distance and the sound switch silences them. Its draws come from a stream of
// its own, seeded by the object's path, so it never shifts a seeded run's other draws.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/scene/asset_ref.h"

namespace lf {

class AmbientCalls : public Behaviour {
  public:
    std::vector<ClipRef> clips;
    float min_gap = 12.0f;  // seconds
    float max_gap = 30.0f;
    float volume = 0.8f;
    float min_distance = 25.0f;  // metres heard at full volume
    float max_distance = 300.0f;

    void start() override;
    void update() override;

    template <class V>
    static void fields(V& v) {
        v("clips", &AmbientCalls::clips);
        v("min_gap", &AmbientCalls::min_gap);
        v("max_gap", &AmbientCalls::max_gap);
        v("volume", &AmbientCalls::volume);
        v("min_distance", &AmbientCalls::min_distance);
        v("max_distance", &AmbientCalls::max_distance);
    }

  private:
    void schedule();

    Random random_;
    double next_ = 0.0;  // game time of the next call
};

}  // namespace lf
