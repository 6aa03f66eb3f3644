// Hit-scan shots: a ray that lands at once. hit_scan() is the one shot that enemy bullets and
// the player's weapons share; HitScanBullet is the bullet object a Shooter creates, which
// shoots once along its forward as it appears and then goes away.
// A shot that hits the player (root object "PlayerController") first runs the game's
// ShooterHooks::player_hit with the shot's `player_damage` (what the hit costs the game's side of
// the player, 3 unless the bullet says otherwise), then sends the damage message (`damage`, to
// the kit's damage handlers), then creates its impact effects.
// Where it lands it sounds one of its impact sounds: the player's hurt (unplaced: the player is
// the listener), a body that takes damage, a metal surface, or any other wall.
// Every shot is recorded in the world's CombatEvents (the shot, and a hit, kill or player hurt).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/asset_ref.h"

namespace lf::shooter {

// Layer bits a shot hits unless told otherwise: every layer but "Ignore Raycast".
inline constexpr int default_shot_layers = static_cast<int>(LayerMask::default_raycast().bits());

struct ImpactSounds {
    ClipRef wall;
    ClipRef metal;
    ClipRef body;
    ClipRef player;
};

struct HitScanShot {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 100.0f;
    float damage = 10.0f;
    int layers = default_shot_layers;
    const std::vector<TemplateRef>& impact_effects;
    float impact_lifetime = 2.0f;  // seconds until an impact effect goes; 0 keeps it
    ImpactSounds sounds = {};
    float player_damage = 3.0f;
    bool by_player = false;  // for the combat events: whose shot it was
};

// True when the ray hit something. Trigger volumes do not stop a shot.
bool hit_scan(const HitScanShot& shot);

class HitScanBullet : public Behaviour {
  public:
    float range = 100.0f;
    float damage = 10.0f;
    int layers = default_shot_layers;
    std::vector<TemplateRef> impact_effects;
    float impact_lifetime = 2.0f;
    float player_damage = 3.0f;
    ClipRef wall_hit_sound;
    ClipRef metal_hit_sound;
    ClipRef body_hit_sound;
    ClipRef player_hit_sound;

    // It shoots as it appears, so the shot lands in the frame the gun fired.
    void awake() override;

    template <class V>
    static void fields(V& v) {
        v("range", &HitScanBullet::range);
        v("damage", &HitScanBullet::damage);
        v("layers", &HitScanBullet::layers);
        v("impact_effects", &HitScanBullet::impact_effects);
        v("impact_lifetime", &HitScanBullet::impact_lifetime);
        v("player_damage", &HitScanBullet::player_damage);
        v("wall_hit_sound", &HitScanBullet::wall_hit_sound);
        v("metal_hit_sound", &HitScanBullet::metal_hit_sound);
        v("body_hit_sound", &HitScanBullet::body_hit_sound);
        v("player_hit_sound", &HitScanBullet::player_hit_sound);
    }
};

}  // namespace lf::shooter
