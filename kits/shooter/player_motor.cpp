/*
 * Turns keys and stick into one move of the CharacterController per frame, then counts the ground
 * actually covered to time the footsteps. Input is taken relative to where the body faces, and
 * falling speed is carried from frame to frame. Without a CharacterController on the object
 * nothing happens.
 */
#include "kits/shooter/player_motor.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/level_surface.h"
#include "kits/shooter/surface.h"

namespace lf::shooter {

glm::vec2 PlayerMotor::move_input() const {
    const Input& input = world().service<Input>();
    glm::vec2 keys{0.0f};
    // Two keys for one direction count once, and opposite keys cancel out.
    keys.x += (input.key(Key::d) || input.key(Key::right)) ? 1.0f : 0.0f;
    keys.x -= (input.key(Key::a) || input.key(Key::left)) ? 1.0f : 0.0f;
    keys.y += (input.key(Key::w) || input.key(Key::up)) ? 1.0f : 0.0f;
    keys.y -= (input.key(Key::s) || input.key(Key::down)) ? 1.0f : 0.0f;
    // W with D gives (1, 1), cut to about (0.71, 0.71), while a stick pushed halfway keeps its 0.5
    // and walks at half speed.
    const glm::vec2 total = keys + stick_;
    // Diagonals are no faster than straight lines.
    return glm::length(total) > 1.0f ? glm::normalize(total) : total;
}

void PlayerMotor::update() {
    auto* body = game_object().get_component<CharacterController>();
    if (!body) return;
    const float dt = static_cast<float>(world().delta_time());
    const glm::vec2 input = move_input();
    glm::vec3 forward = transform().forward();
    glm::vec3 right = transform().right();
    // Flattening and then normalizing keeps the walking speed the same when the body is tilted. An
    // axis pointing straight up has no level direction left, hence the length checks.
    forward.y = 0.0f;
    right.y = 0.0f;
    if (glm::length(forward) > 1e-6f) forward = glm::normalize(forward);
    if (glm::length(right) > 1e-6f) right = glm::normalize(right);
    // A grounded body still presses down a little, or the next move would not find the ground.
    fall_speed_ = body->is_grounded() ? ground_press : fall_speed_ - Physics::gravity.y * dt;
    const glm::vec3 walk = (right * input.x + forward * input.y) * speed;
    const glm::vec3 before = transform().position();
    // fall_speed_ is positive downwards, so it is subtracted.
    body->move((walk - glm::vec3(0.0f, fall_speed_, 0.0f)) * dt);
    // Uses the measured displacement, not the intended one, so a body held back by a wall does not
    // sound steps for ground it never covered.
    step_sounds(transform().position() - before, body->is_grounded());
}

void PlayerMotor::step_sounds(const glm::vec3& moved, bool grounded) {
    if (!grounded || step_length <= 0.0f) return;
    walked_ += glm::length(glm::vec2(moved.x, moved.z));
    if (walked_ < step_length) return;
    // Keeps the remainder: with a step length of 2, a total of 4.5 plays one sound and leaves 0.5
    // towards the next.
    walked_ -= step_length * std::floor(walked_ / step_length);
    // The ground is the first collider below that is not the player's own.
    const ClipRef* clip = &step_sound;
    for (const RaycastHit& hit : world().service<Physics>().raycast_all(
             transform().position(), {0.0f, -1.0f, 0.0f}, 3.0f, LayerMask::default_raycast(),
             QueryTriggers::ignore)) {
        // Comparing roots also skips colliders on the player's child objects.
        if (&hit.collider->game_object().root() == &game_object().root()) continue;
        const GameObject& ground = hit.collider->game_object();
        if (surface_of(ground) == Surface::metal) {
            clip = &metal_step_sound;
        } else if (const LevelSurface* laid = LevelSurface::over(ground)) {
            // The search does not stop at a match, so the last entry for a texture wins; without a
            // match the plain step stays.
            for (const SurfaceStep& step : surface_step_sounds) {
                if (step.surface == laid->texture) clip = &step.sound;
            }
        }
        break;
    }
    world().service<AudioService>().play_effect(clip->name, "Footsteps");
}

}  // namespace lf::shooter
