// GameController: the player's health image and the medikits.
#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/Mission_Calls.h"
#include "game/mission/UI_helpingHand.h"

namespace {

void fail_mission() {
    if (GamePlayCanvasPanel* canvas = Game_Controller::Instance().ref_GamePlayCanvas.get())
        canvas->GameFailed();
}

}  // namespace

void GameController::Damge_Player_Health(float damge_value) {
    lf::Image* health = player_Health.get();
    if (!health) return;
    float loss = std::min(damge_value, 25.0f) / 100.0f;
    if (const UI_helpingHand* prompt = Game_Controller::Instance().ref_UIHelpingHand.get()) {
        const lf::Image* hand = prompt->helpingHand.get();
        // While the helping hand is visible in the scene, a hit costs a fixed 0.4, whatever the
        // damage and beyond the usual cap.
        if (hand && hand->game_object().active_in_hierarchy()) loss = 0.4f;
    }
    health->set_fill_amount(health->fill_amount() - loss);
    // Further hits below the limit ask for the failure again; the canvas acts on the first ending
    // alone.
    if (health->fill_amount() < 0.1f) fail_mission();
}

void GameController::Consume_MediKit() {
    Mission_Calls::Sound("_BtnSound");
    lf::Image* health = player_Health.get();
    const int owned = lf::world().prefs().get_int(Saved_Keys::Madikit, 0);
    // Past this line a kit is really spent. With a full bar, no kit or no health image, the saved
    // count stays as it was.
    if (!health || health->fill_amount() >= 1.0f || owned <= 0) return;
    // Must be written before update_Medikit(), which reads the count back from the save: with 3
    // owned the label then shows 2.
    lf::world().prefs().set_int(Saved_Keys::Madikit, owned - 1);
    health->set_fill_amount(health->fill_amount() + 0.5f);
    Sound_Event(&Sound_Controller::playMedikitUsed);
    update_Medikit();
}

void GameController::update_Medikit() {
    if (lf::Text* count = Medikit_Cont.get())
        count->text = std::to_string(lf::world().prefs().get_int(Saved_Keys::Madikit, 0));
}

// A missing bar or sprite only skips the drawing; the check for failure still runs. The width is
// cut to a whole number for the sprite, but the limit is tested on the uncut value.
void GameController::updatePlayerHealthBar() {
    if (lf::GameObject* bar = lf::world().find("PlayerHealthBar")) {
        if (auto* sprite = bar->get_component<lf::widgets::Sprite>())
            sprite->width = static_cast<int>(playerHealthBarWidth);
    }
    if (playerHealthBarWidth <= 5.0f) fail_mission();
}

void GameController::waitforPlayertoDie() {
    start_routine(leave_after_death());
}

lf::Routine GameController::leave_after_death() {
    co_await lf::wait(2.0);
    lf::world().load_scene("Main_MenuS");
}
