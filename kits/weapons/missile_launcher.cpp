#include "kits/weapons/missile_launcher.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "kits/weapons/missile.h"

namespace lf::weapons {

namespace {

// Frame times are sums of 1/60 s steps; a shot due within this margin is due.
constexpr double time_epsilon = 1e-9;

// A rotation that tilts forward (+z) by up to `spread` degrees, around a random axis across it,
// so every missile stays inside the cone whatever the draw.
glm::quat spread_rotation(Random& random, float spread) {
    if (spread <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float tilt = glm::radians(random.range_float(0.0f, spread));
    const float around = glm::radians(random.range_float(0.0f, 360.0f));
    return glm::angleAxis(around, glm::vec3(0, 0, 1)) * glm::angleAxis(tilt, glm::vec3(1, 0, 0));
}

}  // namespace

bool MissileLauncher::reloading() const {
    return world().time() + time_epsilon < ready_at_;
}

bool MissileLauncher::Shoot() {
    if (reloading() || ammunition <= 0 || missile.empty()) return false;
    GameObject& from = spawn_point.alive() ? *spawn_point : game_object();
    const glm::quat rotation =
        from.transform().rotation() * spread_rotation(world().random(), spread);
    GameObject* launched = world().instantiate(missile.name, from.transform().position(), rotation);
    if (!launched) return false;
    --ammunition;
    ready_at_ = world().time() + fire_rate;
    world().service<AudioService>().play_effect(launch_sound.name, game_object().path(),
                                                from.transform().position());
    // The launcher's own tree (the shooter's body) must not set off the missile it just fired.
    for (Missile* flight : launched->get_components_in_children<Missile>(true)) {
        flight->owner = Ref<GameObject>(game_object().root());
    }
    return true;
}

}  // namespace lf::weapons
