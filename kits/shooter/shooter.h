// Shooter: a gun that an automatic turret pulls. Each shot, at most `fire_rate` per second of
// game time, creates the bullet template at the muzzle and ejects a casing, unless
// `eject_casings` is off or its object is named "Police_Rocket_Gunner" (that gunner's weapon
// throws no shells; its template says so with the field too, so another kind can do the same).
// The shot sounds from the muzzle.
#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

namespace lf::shooter {

class Shooter : public Behaviour {
  public:
    static constexpr const char* no_casings_name = "Police_Rocket_Gunner";

    float fire_rate = 10.0f;  // shots per second; 0 or less never fires
    TemplateRef bullet;
    Ref<GameObject> muzzle;  // where bullets start, facing its forward; this object when unset
    TemplateRef casing;
    bool eject_casings = true;
    Ref<GameObject> casing_exit;   // where casings appear; this object when unset
    float casing_lifetime = 3.0f;  // seconds until an ejected casing is removed
    // Given to a casing with a Rigidbody, in the exit's own axes: out to the right and up.
    glm::vec3 casing_velocity{1.5f, 1.5f, 0.0f};
    ClipRef fire_sound;

    // One shot, when the fire rate allows it now; true when it fired.
    bool fire();

    template <class V>
    static void fields(V& v) {
        v("fire_rate", &Shooter::fire_rate);
        v("bullet", &Shooter::bullet);
        v("muzzle", &Shooter::muzzle);
        v("casing", &Shooter::casing);
        v("eject_casings", &Shooter::eject_casings);
        v("casing_exit", &Shooter::casing_exit);
        v("casing_lifetime", &Shooter::casing_lifetime);
        v("casing_velocity", &Shooter::casing_velocity);
        v("fire_sound", &Shooter::fire_sound);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Fire", &Shooter::fire);
    }

  private:
    void eject_casing();

    double last_shot_ = -std::numeric_limits<double>::infinity();
};

}  // namespace lf::shooter
