// ExplosiveDamage: the weapon kit's blast. Explode() (called by a missile on impact, or after its
// lifetime) catches every collider within the radius and, per collider, calls the game's player
// hook (with `player_damage`) for the player's colliders, sends the kit's damage and pushes a rigid
// body away; then it leaves the explosion effect behind and removes its own object.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/scene/asset_ref.h"

namespace lf::weapons {

// The message each caught collider's object receives, with the damage (a float) as argument.
inline constexpr std::string_view damage_message = "ApplyDamage";

class ExplosiveDamage : public Behaviour {
  public:
    float radius = 5.0f;
    float force = 10.0f;   // impulse on a rigid body at the centre, fading to 0 at the radius
    float damage = 50.0f;  // sent whole to every caught collider
    // Handed to the game's player hook for each of the player's colliders caught (what the blast
    // costs the game's side of the player).
    float player_damage = 3.0f;
    float lifetime = 0.0f;         // seconds after its start until it goes off by itself; 0: never
    TemplateRef explosion_effect;  // created at the centre; none: no effect
    int layers = -1;               // layer bits the blast reaches
    ClipRef blast_sound;           // sounds from the centre, heard far off

    void start() override;
    // Goes off once; later calls (an impact after the lifetime ran out) do nothing.
    void Explode();
    bool exploded() const { return exploded_; }

    template <class V>
    static void fields(V& v) {
        v("radius", &ExplosiveDamage::radius);
        v("force", &ExplosiveDamage::force);
        v("damage", &ExplosiveDamage::damage);
        v("player_damage", &ExplosiveDamage::player_damage);
        v("lifetime", &ExplosiveDamage::lifetime);
        v("explosion_effect", &ExplosiveDamage::explosion_effect);
        v("layers", &ExplosiveDamage::layers);
        v("blast_sound", &ExplosiveDamage::blast_sound);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Explode", &ExplosiveDamage::Explode);
    }

  private:
    bool exploded_ = false;
};

}  // namespace lf::weapons
