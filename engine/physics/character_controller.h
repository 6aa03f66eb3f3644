// CharacterController: the player's upright capsule. move(motion) sweeps it through the level,
// sliding along walls and climbing ledges up to step_offset high; it is not pushed by gravity
// or by bodies, the caller adds gravity to the motion. It is a collider like the others.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace lf {

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    float step_offset = 0.3f;
    float skin_width = 0.02f;  // gap kept to surfaces, so a resting capsule slides freely

    template <class V>
    static void fields(V& v) {
        Collider::fields(v);
        v("radius", &CharacterController::radius);
        v("height", &CharacterController::height);
        v("step_offset", &CharacterController::step_offset);
        v("skin_width", &CharacterController::skin_width);
    }

    // Moves by `motion` (world space) as far as the level lets it; returns the distance moved.
    // Without an active world physics (inactive object, disabled) it does not move.
    glm::vec3 move(const glm::vec3& motion);
    // Standing on something after the last move.
    bool is_grounded() const { return grounded_; }
    // Hit something sideways during the last move.
    bool hit_sides() const { return hit_sides_; }

  private:
    friend class Physics;

    WorldShape shape_at(const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale) const override;

    bool grounded_ = false;
    bool hit_sides_ = false;
};

}  // namespace lf
