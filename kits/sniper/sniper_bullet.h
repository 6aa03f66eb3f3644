// SniperBullet: a fast round that flies along its forward direction and, each physics step,
// casts a ray over the stretch it is about to cover. On a hit it sends the damage message to the
// hit object (or the nearest parent taking it), leaves its hit sound there and is removed; it is
// also removed once it has flown its range.
#pragma once

#include <string_view>

#include "engine/scene/asset_ref.h"
#include "kits/sniper/sound_gate.h"

namespace lf::sniper {

// The message a hit object receives, with the damage (a float) as argument.
inline constexpr std::string_view damage_message = "ApplyDamage";

class SniperBullet : public SoundGated {
  public:
    float speed = 400.0f;  // units per second
    float range = 1000.0f;
    float damage = 100.0f;
    TemplateRef hit_sound;  // created at the hit point; none: a silent hit
    // The shooter's tree, set by the gun; the bullet flies through it.
    Ref<GameObject> owner;

    void fixed_update() override;
    float travelled() const { return travelled_; }

    template <class V>
    static void fields(V& v) {
        gate_fields(v);
        v("speed", &SniperBullet::speed);
        v("range", &SniperBullet::range);
        v("damage", &SniperBullet::damage);
        v("hit_sound", &SniperBullet::hit_sound);
        v("owner", &SniperBullet::owner);
    }

  private:
    float travelled_ = 0.0f;
};

}  // namespace lf::sniper
