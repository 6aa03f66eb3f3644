/*
 * Holds a yaw and a pitch in degrees and writes them out as local rotations. Both are seeded from
 * the scene when the component starts; after that look input adds to them and face() replaces
 * them, and either way apply() writes the result.
 */
#include "kits/shooter/touch_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"

namespace lf::shooter {

namespace {

// Into (-180, 180], so that a scene's 350 degrees counts as 10 degrees up.
float signed_degrees(float degrees) {
    // fmod keeps the sign of its input, so the result is within one turn of zero and a single
    // correction is enough: -190 becomes 170.
    const float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f) return wrapped - 360.0f;
    if (wrapped <= -180.0f) return wrapped + 360.0f;
    return wrapped;
}

}  // namespace

void TouchLook::start() {
    const float saved = world().prefs().get_float(sensitivity_key, default_sensitivity);
    sensitivity_x = saved;
    sensitivity_y = saved;
    // Without these starting angles the first look() would snap the view away from the pose set in
    // the scene.
    yaw_ = signed_degrees(euler_degrees_from_quat(transform().local_rotation).y);
    if (GameObject* pivot = camera.get()) {
        pitch_ = signed_degrees(euler_degrees_from_quat(pivot->transform().local_rotation).x);
    }
}

void TouchLook::update() {
    const glm::vec2 delta = world().service<Input>().look_delta();
    if (delta != glm::vec2(0.0f)) look(delta);
}

void TouchLook::look(glm::vec2 delta) {
    // Yaw is not wrapped here, so it can run past 180 after enough turning.
    yaw_ += delta.x * sensitivity_x;
    // Upward input lifts the view, and a positive pitch looks down.
    pitch_ = std::clamp(pitch_ - delta.y * sensitivity_y, min_pitch, max_pitch);
    apply();
}

void TouchLook::face(float yaw_degrees) {
    yaw_ = signed_degrees(yaw_degrees);
    pitch_ = 0.0f;
    apply();
}

void TouchLook::apply() {
    transform().set_local_euler_angles({0.0f, yaw_, 0.0f});
    if (GameObject* pivot = camera.get())
        pivot->transform().set_local_euler_angles({pitch_, 0.0f, 0.0f});
}

}  // namespace lf::shooter
