// What the legacy menu's files share: the store's rows of weapons and health packs, the owned
// label of a weapon, and how a panel's tween plays.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/legacy_menu/MenuController.h"

namespace Menu_Shared {

using Objects = MenuController::Objects;

lf::Prefs& prefs();

struct Weapon_Row {
    int button;
    int price;
    std::string_view key;
    Objects MenuController::*labels;
};

inline constexpr std::array<Weapon_Row, 7> weapon_rows = {{
    {2, 2000, Saved_Keys::unlockedRapture, &MenuController::weapon01Labels},
    {3, 1000, Saved_Keys::unlockedM16, &MenuController::weapon02Labels},
    {4, 1500, Saved_Keys::unlockedShotGun, &MenuController::weapon03Labels},
    {5, 3500, Saved_Keys::unlockedGrenade, &MenuController::weapon04Labels},
    {6, 2500, Saved_Keys::unlockA400, &MenuController::weapon05Labels},
    {7, 3000, Saved_Keys::unlockMP44, &MenuController::weapon06Labels},
    {8, 5000, Saved_Keys::unlockSilencer, &MenuController::weapon07Labels},
}};

struct Health_Pack {
    int button;
    int price;
    int medikits;
    int health;
    lf::Ref<lf::GameObject> MenuController::*marker;
};

inline constexpr std::array<Health_Pack, 3> health_packs = {{
    {1, 2500, 1, 1, &MenuController::h1},
    {2, 5000, 3, 2, &MenuController::h2},
    {3, 10000, 4, 3, &MenuController::h3},
}};

// An owned weapon shows its "owned" label (entry 0) in place of its price (entry 1).
void Show_Owned(const Objects& labels);

enum class Tween_Kind { position, alpha, scale };

// Plays the object's tween of that kind forward or in reverse; an object without one stays put.
void Play(const lf::GameObject& object, Tween_Kind kind, bool forward);
void Play(const lf::Ref<lf::GameObject>& object, Tween_Kind kind, bool forward);

}  // namespace Menu_Shared
