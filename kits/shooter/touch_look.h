// TouchLook: turns the player with look input: yaw on its own object, pitch on the camera
// child. Its sensitivity on both axes is the saved "Rotation_Sensitivity" (0.5 when absent),
// read once when it starts, so a change in the settings takes effect at the next mission.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lf::shooter {

class TouchLook : public Behaviour {
  public:
    static constexpr const char* sensitivity_key = "Rotation_Sensitivity";
    static constexpr float default_sensitivity = 0.5f;

    // Degrees per unit of look input; both replaced by the saved value at start.
    float sensitivity_x = default_sensitivity;
    float sensitivity_y = default_sensitivity;
    Ref<GameObject> camera;    // takes the pitch
    float min_pitch = -80.0f;  // degrees; negative looks up
    float max_pitch = 80.0f;

    void start() override;
    void update() override;

    // Turns by a look delta: x to the right, y upwards.
    void look(glm::vec2 delta);
    // Faces a heading (degrees about the vertical, 0 along +z), level.
    void face(float yaw_degrees);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    template <class V>
    static void fields(V& v) {
        v("sensitivity_x", &TouchLook::sensitivity_x);
        v("sensitivity_y", &TouchLook::sensitivity_y);
        v("camera", &TouchLook::camera);
        v("min_pitch", &TouchLook::min_pitch);
        v("max_pitch", &TouchLook::max_pitch);
    }

  private:
    void apply();

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace lf::shooter
