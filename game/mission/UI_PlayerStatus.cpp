/*
 * Refreshes the HUD texts each frame from the held weapon and the health image, keeping a
 * reference to the player's weapons between frames.
 */
#include "game/mission/UI_PlayerStatus.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/weapons.h"

void UI_PlayerStatus::update() {
    const lf::GameObject* player = lf::world().find(lf::shooter::player_name);
    lf::shooter::PlayerWeapons* hands = hands_.get();
    if (!player) {
        // Only the local pointer is dropped; with no player the weapon texts below become empty.
        hands = nullptr;
    } else if (!hands || &hands->game_object() != player) {
        // Searched again when nothing is held or when the found player is a different object, so a
        // replaced player does not leave the old one's weapons on show.
        hands = player->get_component<lf::shooter::PlayerWeapons>();
        hands_ = lf::Ref<lf::shooter::PlayerWeapons>(hands);
    }
    const lf::shooter::Weapon* weapon = hands ? hands->current() : nullptr;
    if (lf::Text* ammo = ref_ammoText.get()) {
        ammo->text = weapon ? std::to_string(weapon->ammo_in_clip) + " / " +
                                  std::to_string(weapon->reserve_ammo)
                            : "";
    }
    if (lf::Text* name = ref_weaponName.get()) {
        name->text = !weapon               ? ""
                     : weapon->reloading() ? weapon->shown_name() + "  reloading"
                                           : weapon->shown_name();
    }
    const lf::Image* health = ref_playerHealth.get();
    // A fill of 0.437 shows as 44. Without the image the text keeps its last value.
    if (lf::Text* value = ref_healthValue.get(); value && health)
        value->text = std::to_string(std::lround(health->fill_amount() * 100.0f));
}
