// Missile: the weapon kit's flying part. It flies along its forward direction (or lets another
// behaviour, such as a homing one, move it) and, in every physics step, tests the path it covered
// since the last step; the first solid collider met outside its owner's tree sets off the
// ExplosiveDamage on the missile's object (a missile without one is simply removed).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lf::weapons {

class Missile : public Behaviour {
  public:
    float speed = 20.0f;  // units per second along forward; 0 leaves the flight to others
    int layers = -1;      // layer bits that set it off
    // The launcher's tree, set at launch; its colliders never set the missile off.
    Ref<GameObject> owner;

    void start() override;
    void fixed_update() override;

    template <class V>
    static void fields(V& v) {
        v("speed", &Missile::speed);
        v("layers", &Missile::layers);
        v("owner", &Missile::owner);
    }

  private:
    glm::vec3 last_position_{0.0f};
};

}  // namespace lf::weapons
