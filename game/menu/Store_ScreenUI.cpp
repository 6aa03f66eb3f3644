/*
 * Switches the store between its category panels, passes item clicks to the wallet and presents
 * the purchase result. Tab, item and dialog clicks each go through Start_Click to a private
 * handler. currentpannel links the two halves: ChangePannel sets it, and Item_Chosen hands it to
 * the wallet as the category to buy from. The result dialog takes its outcome from
 * Constants::isValidPurchase, and its open state is shared with the top bar through
 * Constants::isDialougeScreen.
 */
#include "game/menu/Store_ScreenUI.h"
#include "game/core/Set_Shown.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/audio/Constants.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/UIScreens.h"

namespace {

void Say(const lf::Ref<lf::Text>& label, const char* text) {
    if (lf::Text* t = label.get()) t->text = text;
}

}  // namespace

void Store_ScreenUI::start() {
    Set_Shown(congrats_Dialouge_Btns, false);
    Set_Shown(not_Enough_Cash_Dialouge_Btns, false);
    Game_Controller::Instance().ref_Store_ScreenUI = *this;
    currentpannel = 1;
    previouspannel = 0;
    // Seeds the list for ChangePannel, which adds the new panel and removes one entry of the old.
    // Here both are 1, so the list goes from [1] to [1, 1] and back to [1].
    Pannels_List.push_back(1);
    ChangePannel(1);
}

void Store_ScreenUI::Set_Tab_Interactable(std::size_t tab, bool interactable) {
    if (tab >= ref_Btns.size()) return;
    if (lf::GameObject* object = ref_Btns[tab].get()) {
        if (lf::Button* button = object->get_component<lf::Button>())
            button->interactable = interactable;
    }
}

void Store_ScreenUI::ChangePannel(int Index) {
    // An index with no panel would hide the shown one and show nothing.
    if (Index < 0 || static_cast<std::size_t>(Index) >= ref_Pannles.size()) {
        lf::error_log("Store_ScreenUI: no panel " + std::to_string(Index));
        return;
    }
    // The shown panel's own tab is disabled and the other one enabled. Any other index leaves both
    // tabs as they are.
    if (Index == 1) {
        Set_Tab_Interactable(1, false);
        Set_Tab_Interactable(0, true);
    } else if (Index == 0) {
        Set_Tab_Interactable(1, true);
        Set_Tab_Interactable(0, false);
    }
    previouspannel = currentpannel;
    // The old panel may not exist: with a single panel, start leaves currentpannel at 1 although
    // panel 1 is refused, and a later switch to 0 has nothing to hide. Hiding comes before
    // showing, so choosing the current panel again leaves it visible.
    if (previouspannel >= 0 && static_cast<std::size_t>(previouspannel) < ref_Pannles.size())
        Set_Shown(ref_Pannles[static_cast<std::size_t>(previouspannel)], false);
    currentpannel = Index;
    Set_Shown(ref_Pannles[static_cast<std::size_t>(Index)], true);
    Pannels_List.push_back(currentpannel);
    // Drops the panel just left: going from 1 to 0 turns [1] into [1, 0] and then [0].
    const auto first = std::find(Pannels_List.begin(), Pannels_List.end(), previouspannel);
    if (first != Pannels_List.end()) Pannels_List.erase(first);
}

void Store_ScreenUI::ButtonClicked(int ItemIndex) {
    Start_Click(*this, &Store_ScreenUI::Tab_Chosen, ItemIndex);
}

void Store_ScreenUI::Tab_Chosen(int ItemIndex) {
    // Index 2 is an action and not a panel: it unlocks the next level and leaves the shown panel
    // alone.
    if (ItemIndex == 2) {
        Game_Controller::Instance().unlockNextLevel();
    } else {
        ChangePannel(ItemIndex);
    }
}

void Store_ScreenUI::SubItemClicked(int Index) {
    Start_Click(*this, &Store_ScreenUI::Item_Chosen, Index);
}

void Store_ScreenUI::Item_Chosen(int Index) {
    if (Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get())
        wallet->ItemClicked(currentpannel, Index);
}

void Store_ScreenUI::BasicButtonClicked(std::string name) {
    Start_Click(*this, &Store_ScreenUI::Dialog_Button, std::move(name));
}

void Store_ScreenUI::Dialog_Button(std::string name) {
    if (name == "Cancel") {
        popUP_Status(false);
    } else if (name == "Video") {
        Set_Shown(Video_Dialouge, true);
    } else if (name == "Weapons") {
        // The door to the weapons screen.
        if (UIScreens* screens = Game_Controller::Instance().ref_UIScreens.get())
            screens->setScreen(4);
    }
}

// Constants::isValidPurchase must hold the latest result before this is called, since it picks the
// buttons and the texts. Closing rewrites them as well, but plays no sound.
void Store_ScreenUI::popUP_Status(bool status) {
    if (Constants::isValidPurchase) {
        Set_Shown(congrats_Dialouge_Btns, true);
        Set_Shown(not_Enough_Cash_Dialouge_Btns, false);
        Say(PurchaseDialougeHeading, "Congrats");
        Say(PurchaseDialougeDescription, "You Bought Successfully!");
    } else {
        Set_Shown(not_Enough_Cash_Dialouge_Btns, true);
        Set_Shown(congrats_Dialouge_Btns, false);
        Say(PurchaseDialougeHeading, "Not Enough Cash");
        Say(PurchaseDialougeDescription,
            "You Dont Have Enough Cash To Buy! Watch A Video To Earn Free Cash.");
    }
    if (status)
        Sound_Event(Constants::isValidPurchase ? &Sound_Controller::playPurchaseDone
                                               : &Sound_Controller::playPurchaseRefused);
    Set_Shown(IsPurchaseSuccessDialouge, status);
    // TopBarUI::ButtonClicked ignores clicks while this is set, so closing the dialog has to clear
    // it.
    Constants::isDialougeScreen = status;
}
