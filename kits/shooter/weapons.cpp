#include "kits/shooter/weapons.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "kits/shooter/hit_scan.h"

namespace lf::shooter {

namespace {

void play_held(const ClipRef& clip) {
    world().service<AudioService>().play_effect(clip.name, "PlayerWeapon");
}

}  // namespace

bool Weapon::fire() {
    if (fire_rate <= 0.0f) return false;
    const double now = world().time();
    // Frame times are sums of sixtieths: allow for their rounding.
    if (now - last_shot_ < 1.0 / fire_rate - 1e-9) return false;
    last_shot_ = now;
    if (ammo_in_clip <= 0) {
        play_held(dry_sound);
        return false;
    }
    --ammo_in_clip;
    play_held(shot_sound);
    hit_scan({transform().position(),
              transform().forward(),
              range,
              damage,
              layers,
              impact_effects,
              impact_lifetime,
              3.0f,  // the player's own shots never hit the player
              {wall_hit_sound, metal_hit_sound, body_hit_sound, {}}});
    return true;
}

void Weapon::reload() {
    const int moved = std::clamp(clip_size - ammo_in_clip, 0, std::max(reserve_ammo, 0));
    ammo_in_clip += moved;
    reserve_ammo -= moved;
    if (moved > 0) play_held(reload_sound);
}

void PlayerWeapons::update() {
    pick_up_nearby();
    const Input& input = world().service<Input>();
    // 1..8 draw the weapons in the order they were picked up.
    for (int i = 0; i < 8; ++i) {
        if (input.key_down(static_cast<Key>(static_cast<int>(Key::digit1) + i))) select(i);
    }
    if (input.key_down(Key::r)) reload();
    if (input.fire_held()) fire();
}

void PlayerWeapons::pick_up_nearby() {
    const glm::vec3 feet = transform().position() - glm::vec3(0.0f, feet_offset, 0.0f);
    for (Weapon* weapon : world().find_all<Weapon>()) {
        if (weapon->held()) continue;
        if (glm::distance(weapon->transform().position(), feet) <= pickup_radius) pick_up(*weapon);
    }
}

void PlayerWeapons::pick_up(Weapon& weapon) {
    if (weapon.held()) return;
    weapon.holder_ = *this;
    GameObject* hang_on = holder.get();
    GameObject& object = weapon.game_object();
    object.set_parent(hang_on ? hang_on : &game_object(), false);
    object.transform().local_position = glm::vec3(0.0f);
    object.transform().local_rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    weapons_.emplace_back(weapon);
    if (current_ < 0) {
        current_ = static_cast<int>(weapons_.size()) - 1;
    } else {
        object.set_active(false);
    }
}

Weapon* PlayerWeapons::current() const {
    return current_ < 0 ? nullptr : weapons_[static_cast<std::size_t>(current_)].get();
}

void PlayerWeapons::select(int index) {
    if (index < 0 || index >= static_cast<int>(weapons_.size())) return;
    if (index != current_) play_held(switch_sound);
    current_ = index;
    for (std::size_t i = 0; i < weapons_.size(); ++i) {
        if (Weapon* weapon = weapons_[i].get()) {
            weapon->game_object().set_active(static_cast<int>(i) == current_);
        }
    }
}

void PlayerWeapons::next_weapon() {
    if (!weapons_.empty()) select((current_ + 1) % static_cast<int>(weapons_.size()));
}

bool PlayerWeapons::fire() {
    Weapon* weapon = current();
    return weapon && weapon->fire();
}

void PlayerWeapons::reload() {
    if (Weapon* weapon = current()) weapon->reload();
}

}  // namespace lf::shooter
