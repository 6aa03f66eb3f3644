/*
 * Runs the player's weapons from pick-up to shot. Each frame PlayerWeapons gathers loose weapons
 * at the feet, then handles selection, reload and fire, passing the last two to the current
 * Weapon. The Weapon decides by world time whether it may shoot, and its holder reference tells
 * whether its events count as the player's. Both classes share that state: select() drops the old
 * weapon's reload and sets when the new one is ready.
 */
#include "kits/shooter/weapons.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/hit_scan.h"

namespace lf::shooter {

namespace {

// Frame times are sums of sixtieths: allow for their rounding.
constexpr double rounding = 1e-9;

// Marks the event as the player's without checking, so a Weapon tests by_player() before calling
// this.
CombatEvent event_at(CombatEventKind kind, const Transform& where, float seconds = 0.0f) {
    CombatEvent e;
    e.kind = kind;
    e.by_player = true;
    e.from = where.position();
    e.to = where.position();
    e.seconds = seconds;
    return e;
}

void play_held(const ClipRef& clip) {
    world().service<AudioService>().play_effect(clip.name, "PlayerWeapon");
}

}  // namespace

void Weapon::update() {
    // A timed reload completes here, in the first update at or after its due time.
    if (reload_due_ && world().time() - reload_started_ >= reload_time - rounding) finish_reload();
}

bool Weapon::fire() {
    return fire_from(transform().position(), transform().forward());
}

bool Weapon::fire_from(const glm::vec3& origin, const glm::vec3& direction) {
    // Ruling out a zero or negative rate here also protects the division below.
    if (fire_rate <= 0.0f || reloading()) return false;
    const double now = world().time();
    if (now < ready_at_ - rounding) return false;
    // At 8 shots per second the gap is 0.125 s. last_shot_ starts at minus infinity, so the first
    // shot has no wait.
    if (now - last_shot_ < 1.0 / fire_rate - rounding) return false;
    // Stamped before the ammo check, so that an empty click uses up the interval too and a held
    // trigger does not click every frame.
    last_shot_ = now;
    if (ammo_in_clip <= 0) {
        play_held(dry_sound);
        if (by_player())
            world().service<CombatEvents>().record(
                event_at(CombatEventKind::empty_click, transform()));
        return false;
    }
    --ammo_in_clip;
    play_held(shot_sound);
    hit_scan({.origin = origin,
              .direction = direction,
              .range = range,
              .damage = damage,
              .layers = layers,
              .impact_effects = impact_effects,
              .impact_lifetime = impact_lifetime,
              .sounds = {wall_hit_sound, metal_hit_sound, body_hit_sound, {}},
              .by_player = by_player()});
    return true;
}

void Weapon::reload() {
    if (reload_due_ || ammo_in_clip >= clip_size || reserve_ammo <= 0) return;
    play_held(reload_sound);
    if (by_player())
        world().service<CombatEvents>().record(
            event_at(CombatEventKind::reload, transform(), std::max(reload_time, 0.0f)));
    // With no reload time the clip fills within this call and reload_due_ stays false.
    if (reload_time <= 0.0f) {
        finish_reload();
        return;
    }
    reload_due_ = true;
    reload_started_ = world().time();
}

// Rounds leave the reserve here, at the end of the reload, so one dropped by select() costs none.
void Weapon::finish_reload() {
    reload_due_ = false;
    // With 12 of 30 in the clip and 10 in reserve, 18 are wanted and 10 move, leaving 22 and 0.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int moved = std::clamp(clip_size - ammo_in_clip, 0, std::max(reserve_ammo, 0));
    ammo_in_clip += moved;
    reserve_ammo -= moved;
}

bool Weapon::reloading() const {
    return reload_due_;
}

float Weapon::reload_progress() const {
    if (!reload_due_ || reload_time <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>((world().time() - reload_started_) / reload_time), 0.0f,
                      1.0f);
}

std::string Weapon::shown_name() const {
    if (!display_name.empty()) return display_name;
    std::string name = game_object().name();
    constexpr std::string_view clone = "(Clone)";
    // An object named "Rifle(Clone)" is shown as "Rifle".
    if (name.ends_with(clone)) name.erase(name.size() - clone.size());
    return name;
}

void PlayerWeapons::update() {
    // Picking up comes first, so a weapon taken this frame can already be selected or fired in it.
    pick_up_nearby();
    const Input& input = world().service<Input>();
    // 1..8 draw the weapons in the order they were picked up.
    for (int i = 0; i < 8; ++i) {
        // Counts on the digit keys having consecutive values; select() ignores a slot that holds
        // no weapon.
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
    // From here held() is true, so later scans pass this weapon over and its shots count as the
    // player's.
    weapon.holder_ = *this;
    GameObject* hang_on = holder.get();
    GameObject& object = weapon.game_object();
    object.set_parent(hang_on ? hang_on : &game_object(), false);
    object.transform().local_position = glm::vec3(0.0f);
    object.transform().local_rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    weapons_.emplace_back(weapon);
    // The first weapon is drawn without going through select(), so it gets no switch delay, sound
    // or event.
    if (current_ < 0) {
        current_ = static_cast<int>(weapons_.size()) - 1;
    } else {
        // Later weapons stay inactive until select() draws them.
        object.set_active(false);
    }
}

// Null before the first pick-up; callers also check for a reference that no longer yields a
// weapon.
Weapon* PlayerWeapons::current() const {
    return current_ < 0 ? nullptr : weapons_[static_cast<std::size_t>(current_)].get();
}

void PlayerWeapons::select(int index) {
    // Choosing the weapon already in hand does nothing, so it neither cancels its reload nor
    // restarts its draw.
    if (index < 0 || index >= static_cast<int>(weapons_.size()) || index == current_) return;
    play_held(switch_sound);
    // A reload under way is dropped with the weapon that was doing it.
    if (Weapon* old = current()) old->reload_due_ = false;
    current_ = index;
    for (std::size_t i = 0; i < weapons_.size(); ++i) {
        if (Weapon* weapon = weapons_[i].get()) {
            weapon->game_object().set_active(static_cast<int>(i) == current_);
        }
    }
    if (Weapon* drawn = current()) {
        // fire_from() refuses until this time: drawn at 10 s with a switch_time of 0.5, it can
        // fire from 10.5 s.
        drawn->ready_at_ = world().time() + std::max(drawn->switch_time, 0.0f);
        world().service<CombatEvents>().record(event_at(
            CombatEventKind::switch_weapon, eye().transform(), std::max(drawn->switch_time, 0.0f)));
    }
}

void PlayerWeapons::next_weapon() {
    // Wraps around: with three weapons, index 2 goes to 0. With a single weapon select() sees the
    // same index and returns.
    if (!weapons_.empty()) select((current_ + 1) % static_cast<int>(weapons_.size()));
}

GameObject& PlayerWeapons::eye() {
    GameObject* hang_on = holder.get();
    return hang_on ? *hang_on : game_object();
}

bool PlayerWeapons::fire() {
    Weapon* weapon = current();
    if (!weapon) return false;
    // Shots leave the eye along the view, wherever the weapon's model sits.
    const Transform& from = eye().transform();
    return weapon->fire_from(from.position(), from.forward());
}

void PlayerWeapons::reload() {
    if (Weapon* weapon = current()) weapon->reload();
}

}  // namespace lf::shooter
