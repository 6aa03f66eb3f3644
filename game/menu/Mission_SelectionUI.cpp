/*
 * Turns the saved count of unlocked missions into open and locked cards, and handles clicks on
 * them. awake has to run before start, because it loads the count that start then paints onto the
 * cards. A click passes through Start_Click to Mission_Chosen, which either records an open
 * mission and moves on to screen 2 or tries to buy a locked one from the wallet. Both purchase
 * results end in the same popup.
 */
#include "game/menu/Mission_SelectionUI.h"
#include "game/core/Set_Shown.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/UIScreens.h"

namespace {

void Say(const lf::Ref<lf::Text>& label, const char* text) {
    if (lf::Text* t = label.get()) t->text = text;
}

}  // namespace

void Mission_SelectionUI::awake() {
    const int count = static_cast<int>(ref_total_missions.size());
    // Capped at the number of cards: a saved 7 with 5 missions gives 5. With nothing saved, the
    // first mission is open.
    availableMissions =
        std::min(lf::world().prefs().get_int(Saved_Keys::UnlockedMissions, 1), count);
    Game_Controller& game = Game_Controller::Instance();
    game.ref_Mission_SelectionUI = *this;
    game.totalMissions = count;
}

void Mission_SelectionUI::on_enable() {
    // Clears a purchase result that was still open when the screen was last hidden.
    Set_Shown(ref_popUP, false);
}

void Mission_SelectionUI::start() {
    unlockedMisssions();
}

void Mission_SelectionUI::unlockedMisssions() {
    for (std::size_t i = 0; i < ref_total_missions.size(); ++i) {
        Missions_Meta& mission = ref_total_missions[i];
        // The index is 0-based: with 3 available, indexes 0 to 2 are open, which are missions 1 to
        // 3.
        mission.is_Available = static_cast<int>(i) < availableMissions;
        Set_Shown(mission.ref_lockImg, !mission.is_Available);
        Set_Shown(mission.ref_openLabel, mission.is_Available);
    }
}

void Mission_SelectionUI::ButtonClicked(int missionNO) {
    Start_Click(*this, &Mission_SelectionUI::Mission_Chosen, missionNO);
}

void Mission_SelectionUI::Mission_Chosen(int missionNO) {
    // The sign is tested first, so the cast to an unsigned size sees positive numbers only.
    if (missionNO < 1 || static_cast<std::size_t>(missionNO) > ref_total_missions.size()) {
        lf::error_log("Mission_SelectionUI: no mission " + std::to_string(missionNO));
        return;
    }
    Missions_Meta& mission = ref_total_missions[static_cast<std::size_t>(missionNO - 1)];
    Game_Controller& game = Game_Controller::Instance();
    if (mission.is_Available) {
        game.selected_Mission = missionNO;
        if (UIScreens* screens = game.ref_UIScreens.get()) screens->setScreen(2);
        return;
    }
    Store_Inventroy* wallet = game.ref_Store_Inventory.get();
    // Tested before anything is taken, so a refusal or a missing wallet leaves gold and progress
    // as they were.
    if (wallet && wallet->isValidPurchase(mission.price)) {
        wallet->Consume_Total_Gold(mission.price);
        game.unlockMissionNO(missionNO);
        // The save now opens every mission up to this one; show them open at once, so that a
        // lower mission still shown locked cannot be bought again and lower the stored progress.
        availableMissions = std::max(availableMissions, missionNO);
        unlockedMisssions();
        Sound_Event(&Sound_Controller::playPurchaseDone);
        Say(ref_heading, "Congratulation");
        Say(ref_msg, "You have successfully unlocked the next Mission.");
    } else {
        Sound_Event(&Sound_Controller::playPurchaseRefused);
        Say(ref_heading, "Not enough Coins");
        Say(ref_msg, "Go to sotre and purchase some Coins.");
    }
    Set_Shown(ref_popUP, true);
}

void Mission_SelectionUI::Disable_POPUP() {
    Play_Button_Sound();
    Set_Shown(ref_popUP, false);
}
