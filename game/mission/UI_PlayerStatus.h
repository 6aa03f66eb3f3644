// UI_PlayerStatus: the HUD's words about the player: the held weapon's clip and reserve
// ("12 / 90") and its name, and the health bar's value (the health image's fill as a number
// from 0 to 100). Written every frame from the player's weapons and the health image.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "kits/shooter/weapons.h"

class UI_PlayerStatus : public lf::Behaviour {
  public:
    lf::Ref<lf::Text> ref_ammoText;
    lf::Ref<lf::Text> ref_weaponName;
    lf::Ref<lf::Text> ref_healthValue;
    lf::Ref<lf::Image> ref_playerHealth;

    void update() override;

    template <class V>
    static void fields(V& v) {
        v("ref_ammoText", &UI_PlayerStatus::ref_ammoText);
        v("ref_weaponName", &UI_PlayerStatus::ref_weaponName);
        v("ref_healthValue", &UI_PlayerStatus::ref_healthValue);
        v("ref_playerHealth", &UI_PlayerStatus::ref_playerHealth);
    }

  private:
    // The player's weapons, kept while they are the player's (a cast per component each frame
    // otherwise).
    lf::Ref<lf::shooter::PlayerWeapons> hands_;
};
