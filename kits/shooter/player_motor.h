// PlayerMotor: walks the player's CharacterController (on the same object) from the move input:
// W/A/S/D or the arrow keys, or a stick the HUD sets with set_move(). Gravity pulls it down
// while it is off the ground.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace lf::shooter {

class PlayerMotor : public Behaviour {
  public:
    float speed = 5.0f;  // units per second at full input

    void update() override;

    // A stick's position, x to the right and y forwards, each in -1..1; kept until changed.
    void set_move(glm::vec2 stick) { stick_ = stick; }
    float fall_speed() const { return fall_speed_; }

    template <class V>
    static void fields(V& v) {
        v("speed", &PlayerMotor::speed);
    }

  private:
    static constexpr float ground_press = 2.0f;  // units per second

    glm::vec2 move_input() const;

    glm::vec2 stick_{0.0f};
    float fall_speed_ = 0.0f;
};

}  // namespace lf::shooter
