// SniperGun: the sniper kit's rifle. Fire() sends one bullet from the muzzle along its forward
// direction and plays the shot on the gun's audio, at most once per `fire_rate` seconds.
#pragma once

#include "engine/scene/asset_ref.h"
#include "kits/sniper/sound_gate.h"

namespace lf::sniper {

class SniperGun : public SoundGated {
  public:
    TemplateRef bullet;
    Ref<GameObject> muzzle;  // none: the gun's own object
    ClipRef shot_sound;
    float fire_rate = 1.0f;  // seconds from one shot until the next may leave

    // False (and nothing fired) while the gun is still cycling or the bullet does not load.
    bool Fire();

    template <class V>
    static void fields(V& v) {
        gate_fields(v);
        v("bullet", &SniperGun::bullet);
        v("muzzle", &SniperGun::muzzle);
        v("shot_sound", &SniperGun::shot_sound);
        v("fire_rate", &SniperGun::fire_rate);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Fire", &SniperGun::Fire);
    }

  private:
    double ready_at_ = 0.0;  // scaled time from which the next shot may leave
};

}  // namespace lf::sniper
