// PlayerMotor: walks the player's CharacterController (on the same object) from the move input:
// W/A/S/D or the arrow keys, or a stick the HUD sets with set_move(). Gravity pulls it down
// while it is off the ground. Every `step_length` walked on the ground sounds a step (unplaced:
// the player is the listener): on metal where the ground under it is metal, else the sound the
// ground's surface texture (sand, snow) picks, else the plain step.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/scene/asset_ref.h"

namespace lf::shooter {

// The step heard on ground laid with one surface texture.
struct SurfaceStep {
    TextureRef surface;
    ClipRef sound;

    template <class V>
    static void fields(V& v) {
        v("surface", &SurfaceStep::surface);
        v("sound", &SurfaceStep::sound);
    }
};

class PlayerMotor : public Behaviour {
  public:
    float speed = 5.0f;  // units per second at full input
    float step_length = 2.0f;
    ClipRef step_sound;
    ClipRef metal_step_sound;
    std::vector<SurfaceStep> surface_step_sounds;

    void update() override;

    // A stick's position, x to the right and y forwards, each in -1..1; kept until changed.
    void set_move(glm::vec2 stick) { stick_ = stick; }
    float fall_speed() const { return fall_speed_; }

    template <class V>
    static void fields(V& v) {
        v("speed", &PlayerMotor::speed);
        v("step_length", &PlayerMotor::step_length);
        v("step_sound", &PlayerMotor::step_sound);
        v("metal_step_sound", &PlayerMotor::metal_step_sound);
        v("surface_step_sounds", &PlayerMotor::surface_step_sounds);
    }

  private:
    static constexpr float ground_press = 2.0f;  // units per second

    glm::vec2 move_input() const;
    void step_sounds(const glm::vec3& moved, bool grounded);

    glm::vec2 stick_{0.0f};
    float fall_speed_ = 0.0f;
    float walked_ = 0.0f;  // since the last step
};

}  // namespace lf::shooter
