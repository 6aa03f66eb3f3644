/*
 * Plays a random clip from a random child's position whenever a drawn time comes. start() seeds
 * the stream and draws the first time; each update() that plays a clip draws the next.
 */
#include "engine/audio/ambient_calls.h"

#include <algorithm>
#include <functional>

#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

void AmbientCalls::start() {
    random_.seed(std::hash<std::string>{}(game_object().path()));
    schedule();
}

void AmbientCalls::schedule() {
    // The 0.1 floor keeps a zero min_gap from calling on every update, and a max_gap below the
    // result is raised to it: 12 and 5 give 12 to 12.
    const float low = std::max(min_gap, 0.1f);
    next_ = world().time() + random_.range_float(low, std::max(max_gap, low));
}

void AmbientCalls::update() {
    if (clips.empty() || world().time() < next_) return;
    const ClipRef& clip =
        clips[static_cast<std::size_t>(random_.range_int(0, static_cast<int>(clips.size())))];
    const auto& spots = game_object().children();
    glm::vec3 at = transform().position();
    if (!spots.empty())
        at = spots[static_cast<std::size_t>(random_.range_int(0, static_cast<int>(spots.size())))]
                 ->transform()
                 .position();
    world().service<AudioService>().play_effect(clip.name, game_object().path(), at, volume,
                                                {min_distance, max_distance});
    schedule();
}

}  // namespace lf
