// MissileLauncher: the weapon kit's launcher. Its Shoot operation applies the launcher's own fire
// rate, ammunition and spread, then creates the missile template at the spawn point, facing the
// spawn point's forward direction turned by a random angle within the spread.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

namespace lf::weapons {

class MissileLauncher : public Behaviour {
  public:
    TemplateRef missile;
    Ref<GameObject> spawn_point;  // none: the launcher's own object
    float fire_rate = 1.0f;       // seconds from one shot until the next may leave
    int ammunition = 10;          // shots left; each shot spends one
    float spread = 0.0f;          // degrees: a missile leaves within this cone around forward
    ClipRef launch_sound;         // sounds from the spawn point

    // Launches one missile; false (and nothing created) while reloading, when out of
    // ammunition, or when the missile template does not load.
    bool Shoot();
    bool reloading() const;

    template <class V>
    static void fields(V& v) {
        v("missile", &MissileLauncher::missile);
        v("spawn_point", &MissileLauncher::spawn_point);
        v("fire_rate", &MissileLauncher::fire_rate);
        v("ammunition", &MissileLauncher::ammunition);
        v("spread", &MissileLauncher::spread);
        v("launch_sound", &MissileLauncher::launch_sound);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Shoot", &MissileLauncher::Shoot);
    }

  private:
    // Scaled time from which the next shot may leave; the first shot may leave at once.
    double ready_at_ = 0.0;
};

}  // namespace lf::weapons
