// The player's weapons: Weapon (fire rate, damage, range, a clip and a reserve of rounds; each
// shot is a hit-scan ray, from the holder's eye along its forward when held) and PlayerWeapons,
// the rig's list of weapons. A weapon object lying at the rig's feet is picked up and joins the
// list; the mission hands the ones it gives straight to it. Reloads and switches take the time
// their weapon says, and are recorded in the CombatEvents with every shot and empty click. The
// shot, the empty clip's click, the reload and the switch sound unplaced: the player holds them.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/model.h"
#include "engine/scene/asset_ref.h"
#include "kits/shooter/hit_scan.h"

namespace lf::shooter {

class PlayerWeapons;

class Weapon : public Behaviour {
  public:
    float fire_rate = 8.0f;  // shots per second; 0 or less never fires
    float damage = 20.0f;
    float range = 100.0f;
    int clip_size = 30;
    int ammo_in_clip = 30;
    int reserve_ammo = 90;
    int layers = default_shot_layers;  // layer bits the shots hit
    std::vector<TemplateRef> impact_effects;
    float impact_lifetime = 2.0f;  // seconds; 0 keeps them
    float reload_time = 0.0f;      // seconds from the start of a reload until the clip is full
    float switch_time = 0.0f;      // seconds from being drawn until it can fire
    std::string display_name;      // as the HUD shows it; the object's name when empty
    ClipRef shot_sound;
    ClipRef dry_sound;  // the trigger pulled on an empty clip, at most at the fire rate
    ClipRef reload_sound;
    ClipRef wall_hit_sound;
    ClipRef metal_hit_sound;
    ClipRef body_hit_sound;
    // The player's hands holding it, as the window draws them; none: nothing shows in hand.
    ModelName viewmodel;

    // The clips the hands play, and the node where shots and the muzzle flash start.
    static constexpr std::string_view viewmodel_clips[] = {"idle", "fire", "reload", "draw"};
    static constexpr std::string_view muzzle_node = "muzzle";

    // One shot when a round is in the clip, no reload or draw is under way and the fire rate
    // allows it now; true when it fired. From its own place along its forward, or from `origin`.
    // On an empty clip the trigger clicks instead, at most at the fire rate.
    void update() override;
    bool fire();
    bool fire_from(const glm::vec3& origin, const glm::vec3& direction);
    // Fills the clip from the reserve, at once or after reload_time; nothing when the clip is
    // full, the reserve empty or a reload already under way.
    void reload();
    bool held() const { return holder_.alive(); }
    bool reloading() const;
    // 0 to 1 through the reload under way; 1 when none is.
    float reload_progress() const;
    std::string shown_name() const;

    template <class V>
    static void fields(V& v) {
        v("fire_rate", &Weapon::fire_rate);
        v("damage", &Weapon::damage);
        v("range", &Weapon::range);
        v("clip_size", &Weapon::clip_size);
        v("ammo_in_clip", &Weapon::ammo_in_clip);
        v("reserve_ammo", &Weapon::reserve_ammo);
        v("layers", &Weapon::layers);
        v("impact_effects", &Weapon::impact_effects);
        v("impact_lifetime", &Weapon::impact_lifetime);
        v("reload_time", &Weapon::reload_time);
        v("switch_time", &Weapon::switch_time);
        v("display_name", &Weapon::display_name);
        v("shot_sound", &Weapon::shot_sound);
        v("dry_sound", &Weapon::dry_sound);
        v("reload_sound", &Weapon::reload_sound);
        v("wall_hit_sound", &Weapon::wall_hit_sound);
        v("metal_hit_sound", &Weapon::metal_hit_sound);
        v("body_hit_sound", &Weapon::body_hit_sound);
        v("viewmodel", &Weapon::viewmodel);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Fire", &Weapon::fire);
        v.op("Reload", &Weapon::reload);
    }

  private:
    friend class PlayerWeapons;

    void finish_reload();
    bool by_player() const { return holder_.alive(); }

    Ref<PlayerWeapons> holder_;
    double last_shot_ = -std::numeric_limits<double>::infinity();
    double reload_started_ = -std::numeric_limits<double>::infinity();
    double ready_at_ = -std::numeric_limits<double>::infinity();  // after a draw
    bool reload_due_ = false;
};

class PlayerWeapons : public Behaviour {
  public:
    Ref<GameObject> holder;  // where held weapons hang (the camera); this object when unset
    float pickup_radius = 1.0f;
    float feet_offset = 1.0f;  // the feet are this far below the rig's position
    ClipRef switch_sound;      // another weapon drawn

    void update() override;

    // Takes a weapon that nobody holds: it hangs on the holder, and the first one is drawn.
    void pick_up(Weapon& weapon);
    const std::vector<Ref<Weapon>>& weapons() const { return weapons_; }
    Weapon* current() const;
    int current_index() const { return current_; }
    void select(int index);
    void next_weapon();
    bool fire();
    void reload();

    template <class V>
    static void fields(V& v) {
        v("holder", &PlayerWeapons::holder);
        v("pickup_radius", &PlayerWeapons::pickup_radius);
        v("feet_offset", &PlayerWeapons::feet_offset);
        v("switch_sound", &PlayerWeapons::switch_sound);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Select", &PlayerWeapons::select);
        v.op("NextWeapon", &PlayerWeapons::next_weapon);
        v.op("Fire", &PlayerWeapons::fire);
        v.op("Reload", &PlayerWeapons::reload);
    }

  private:
    void pick_up_nearby();
    GameObject& eye();

    std::vector<Ref<Weapon>> weapons_;
    int current_ = -1;
};

}  // namespace lf::shooter
