// Placement: how a sound placed in the world reaches the listener's ears — its loudness from the
// distance (full up to `min_distance`, falling as min/distance beyond it, silent past
// `max_distance`) and its side (pan -1 left .. 1 right, and the bearing SDL_mixer wants).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lf {

struct Rolloff {
    float min_distance = 2.0f;    // metres heard at full volume
    float max_distance = 150.0f;  // metres beyond which nothing is heard

    bool operator==(const Rolloff&) const = default;
};

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Placement {
    float gain = 1.0f;     // 0..1
    float pan = 0.0f;      // -1 hard left .. 1 hard right
    float bearing = 0.0f;  // degrees clockwise from straight ahead, 0..360
    float distance = 0.0f;
};

Placement place(const ListenerPose& listener, const glm::vec3& source, const Rolloff& rolloff);

}  // namespace lf
