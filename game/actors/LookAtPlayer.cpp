/*
 * Trigger events drive the defusal: entering shows the prompt, staying polls the fill of the
 * prompt's loader image, and leaving hides the prompt. A full enough loader latches the defused
 * state, completes the game through the canvas and schedules the bomb's removal. Refuse_Defuse
 * latches the opposite outcome, and whichever comes first blocks the other.
 */
#include "game/actors/LookAtPlayer.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/Mission_Calls.h"
#include "game/mission/UI_helpingHand.h"

namespace {

constexpr const char* player_name = "PlayerController";

void show_prompt(bool shown) {
    UI_helpingHand* prompt = Game_Controller::Instance().ref_UIHelpingHand.get();
    if (!prompt) return;
    if (lf::Image* hand = prompt->helpingHand.get()) hand->game_object().set_active(shown);
}

// Reads 0 when the prompt or its loader is missing, so the bomb cannot be defused without them.
float defuse_progress() {
    UI_helpingHand* prompt = Game_Controller::Instance().ref_UIHelpingHand.get();
    lf::Image* loader = prompt ? prompt->helping_Loader.get() : nullptr;
    return loader ? loader->fill_amount() : 0.0f;
}

}  // namespace

void LookAtPlayer::start() {
    is_Bomb_defuse = false;
    defuseRefused = false;
    Game_Controller::Instance().ref_BombStatus = *this;
}

void LookAtPlayer::on_trigger_enter(lf::Collider& other) {
    if (other.game_object().name() == player_name && !defuseRefused) show_prompt(true);
}

void LookAtPlayer::on_trigger_stay(lf::Collider& other) {
    const lf::GameObject& root = other.game_object().root();
    lf::debug_log("VRel" + root.name());
    // Compares the root's name, so a collider on a child of the player counts too.
    if (root.name() != player_name) return;
    if (is_Bomb_defuse || defuseRefused) show_prompt(false);
    // canRun limits the completion to one pass, since stay events can go on during the destroyTime
    // before removal. A fill of 0.89 returns here.
    if (canRun || defuseRefused || defuse_progress() < 0.9f) return;
    Mission_Calls::Sound("ref_bomb_Difused");
    canRun = true;
    is_Bomb_defuse = true;
    if (GamePlayCanvasPanel* canvas = Game_Controller::Instance().ref_GamePlayCanvas.get())
        canvas->GameCompleted();
    lf::world().destroy(game_object().root(), destroyTime);
}

void LookAtPlayer::Refuse_Defuse() {
    if (is_Bomb_defuse) return;
    defuseRefused = true;
    show_prompt(false);
}

void LookAtPlayer::on_trigger_exit(lf::Collider&) {
    show_prompt(false);
}
