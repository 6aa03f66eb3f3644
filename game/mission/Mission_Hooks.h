// Mission_Hooks: the game's steps in the kits. The damage handler's death report counts enemy
// kills; enemy bullets and blasts that reach the player lower the mission's health gauge.
#pragma once

namespace lf::shooter {
class DamageHandler;
}

namespace Mission_Hooks {

// Puts the three hooks into the current world's kits (the mission controller does it as it wakes).
void Install();

// The death report of a damage handler.
void Enemy_Died(lf::shooter::DamageHandler& handler);

}  // namespace Mission_Hooks
