/*
 * Fires one shot per successful call: it checks the rate, notes the time, plays the sound, then
 * creates the bullet and perhaps a casing.
 */
#include "kits/shooter/shooter.h"

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace lf::shooter {

namespace {

// An unset or vanished point falls back to the gun's own transform.
Transform& place_of(const Ref<GameObject>& point, Transform& fallback) {
    GameObject* object = point.get();
    return object ? object->transform() : fallback;
}

}  // namespace

bool Shooter::fire() {
    if (fire_rate <= 0.0f) return false;
    // At 10 shots per second the gap is 0.1 seconds. last_shot_ starts at minus infinity, so the
    // first call passes.
    const double now = world().time();
    // Frame times are sums of sixtieths: allow for their rounding.
    if (now - last_shot_ < 1.0 / fire_rate - 1e-9) return false;
    // Counting from now means time spent idle is not made up by a burst.
    last_shot_ = now;
    const Transform& from = place_of(muzzle, transform());
    world().service<AudioService>().play_effect(fire_sound.name, game_object().path(),
                                                from.position());
    if (!bullet.empty()) {
        world().instantiate(bullet.name, from.position(), from.rotation());
    }
    if (!casing.empty() && eject_casings && game_object().name() != no_casings_name) eject_casing();
    return true;
}

void Shooter::eject_casing() {
    const Transform& from = place_of(casing_exit, transform());
    GameObject* shell = world().instantiate(casing.name, from.position(), from.rotation());
    if (!shell) return;
    if (auto* body = shell->get_component<Rigidbody>()) {
        // The rotation turns the velocity from the exit's axes into world axes.
        body->velocity = from.rotation() * casing_velocity;
    }
    if (casing_lifetime > 0.0f) world().destroy(*shell, casing_lifetime);
}

}  // namespace lf::shooter
