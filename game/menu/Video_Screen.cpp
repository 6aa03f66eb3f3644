/*
 * Offers the rewarded video as soon as the panel is enabled and pays out when its result comes
 * back. on_enable asks the ad service whether a video is ready, then either shows a failure text
 * or starts the video with a callback into AdCallbackhandler. awaiting_result ties one payment to
 * one started video. Going back reloads the menu scene.
 */
#include "game/menu/Video_Screen.h"

#include "engine/core/world.h"
#include "game/core/Game_Controller.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Click_Pattern.h"
#include "game/menu/UIScreens.h"
#include "game/services/Adwell_Ads.h"
#include "kits/ads/rewarded.h"

namespace {

void Say(const lf::Ref<lf::Text>& label, const char* text) {
    if (lf::Text* t = label.get()) t->text = text;
}

}  // namespace

void Video_Screen::on_enable() {
    // Read afresh each time the panel is enabled; Video_Status only looks at this stored answer.
    isvideoavailable = world().service<lf::ads::Rewarded>().is_ready();
    if (!Video_Status()) {
        Say(heading_Dialouge, "Failed");
        Say(description_Dialouge, "Video Is Not Available Please Try Again Later Thanks!");
        return;
    }
    Show_Video_Ads();
    // Raised before show, so that even a result reported during that call counts.
    awaiting_result = true;
    // The offer may be gone by the time the video ends.
    world().service<lf::ads::Rewarded>().show(
        "getFreeCoins", {[offer = lf::Ref<Video_Screen>(*this)](lf::ads::ShowResult result) {
            if (Video_Screen* screen = offer.get())
                screen->AdCallbackhandler(static_cast<int>(result));
        }});
}

bool Video_Screen::Video_Status() {
    if (!isvideoavailable) return false;
    Show_Video_Ads();
    return true;
}

void Video_Screen::AdCallbackhandler(int result) {
    // One video pays once, however often its result is reported.
    const bool counts = awaiting_result;
    // Cleared for every result, not just a finished one: after a skip, a later 2 pays nothing, and
    // of two 2s only the first pays.
    awaiting_result = false;
    switch (result) {
        case 2:
            lf::debug_log("Ad Finished. Rewarding player...");
            if (!counts) return;
            Say(heading_Dialouge, "Congrats");
            Say(description_Dialouge, "100 Coins Rewarded Succesfully!");
            if (Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get())
                wallet->Set_Total_Gold(100);
            break;
        case 1:
            lf::debug_log("Ad skipped. Son, I am dissapointed in you");
            break;
        default:
            lf::debug_log("I swear this has never happened to me before");
            break;
    }
}

void Video_Screen::ButtonClicked(std::string name) {
    Start_Click(*this, &Video_Screen::Offer_Button, std::move(name));
}

void Video_Screen::Offer_Button(std::string name) {
    if (name == "BACK") CloseButton();
}

// The current screen number is stored before the load, and UIScreens::update switches to it in the
// reloaded menu. An offer opened over the store stores 3; a 0 needs no switch, as update takes it
// to mean nothing is pending.
void Video_Screen::CloseButton() {
    // The reload closes the offer; the player comes back to the screen it was opened over.
    Game_Controller& game = Game_Controller::Instance();
    if (UIScreens* screens = game.ref_UIScreens.get())
        game.menu_Return_Screen = screens->current_Screen;
    world().load_scene("Main_MenuS");
}
