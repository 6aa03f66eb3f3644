// GameController: the bomb timer (planting, activation, countdown, blast).
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "game/actors/LookAtPlayer.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/Mission_Calls.h"
#include "kits/shooter/combat_events.h"

namespace {

void show_bomb_text(const lf::Ref<lf::Text>& text, std::string message) {
    if (lf::Text* t = text.get()) t->text = std::move(message);
}

}  // namespace

// Raises the timer to at least 50 before the countdown exists: a value of 30 becomes 50, while 90
// stays 90. The count does not start here; activate_Bomb() follows after a random delay, and until
// then the planted message stays up.
void GameController::Plant_Bomb() {
    if (ref_bombTimer <= 50.0f) ref_bombTimer = 50.0f;
    if (lf::Text* text = ref_bombTimerText.get()) text->set_enabled(true);
    show_bomb_text(ref_bombTimerText, "Bomb Planted Hurry Up!");
    invoke(&GameController::activate_Bomb, lf::world().random().range_int(4, 6));
}

void GameController::activate_Bomb() {
    Mission_Calls::Sound("ref_bomb_Planted");
    if (lf::GameObject* bomb = ref_BombObj.get()) bomb->set_active(true);
    if (lf::GameObject* hud = ref_BombUI.get()) hud->set_active(true);
    if (lf::Text* text = ref_bombTimerText.get()) text->set_enabled(true);
    // This flag opens the gate in update(), so the time lost between planting and activation is
    // not taken off the timer.
    isBombAcive = true;
}

void GameController::update() {
    if (isBombAcive) bomb_step();
}

void GameController::bomb_step() {
    LookAtPlayer* status = Game_Controller::Instance().ref_BombStatus.get();
    // Without the status object there is no way to tell whether the bomb is defused, so the frame
    // is skipped and the timer stands still.
    if (!status) return;
    // Read once, so the countdown and the closing message of this frame work from the same answer,
    // even though Refuse_Defuse() is called in between.
    const bool defused = status->is_Bomb_defuse;
    if (ref_bombTimer >= 0.0f && !defused) {
        ref_bombTimer -= static_cast<float>(lf::world().delta_time());
        // Halves go to the even neighbour.
        const long shown = std::lrint(ref_bombTimer);
        show_bomb_text(ref_bombTimerText, "Time Left: " + std::to_string(shown));
    }
    // Tested after the subtraction, so the frame that crosses zero is also the one that blasts:
    // 0.01 less a frame of 0.02 gives -0.01.
    if (ref_bombTimer <= 0.0f) {
        lf::error_log("Blast");
        // Closing the gate keeps update() from coming back here, so BombBlast is scheduled once
        // for this countdown.
        isBombAcive = false;
        status->Refuse_Defuse();
        Mission_Calls::Sound("ref_terrorist_Wins");
        invoke(&GameController::BombBlast, 4.0);
    }
    if (defused) show_bomb_text(ref_bombTimerText, "Bomb Defused ! Get Cover.");
}

// The failure is reported before the explosion object is looked up, so a scene without that object
// still ends the mission.
void GameController::BombBlast() {
    if (GamePlayCanvasPanel* canvas = Game_Controller::Instance().ref_GamePlayCanvas.get())
        canvas->GameFailed();
    lf::GameObject* blast = ref_explosionBomb.get();
    if (!blast) return;
    blast->set_active(true);
    lf::shooter::CombatEvent event;
    event.kind = lf::shooter::CombatEventKind::explosion;
    event.from = blast->transform().position();
    // Both ends lie on the same point, since a blast has no direction; its reach is given by the
    // radius alone.
    event.to = event.from;
    event.radius = bombBlastRadius;
    lf::world().service<lf::shooter::CombatEvents>().record(event);
}
