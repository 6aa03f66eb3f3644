// GameController: the older HUD's pause, resume, restart and menu operations.
#include "engine/core/world.h"
#include "game/mission/GameController.h"
#include "game/mission/Mission_Calls.h"

// The scale belongs to the world, so it stays at zero until one of the other methods here sets it
// back to 1.
void GameController::pauseMethod() {
    lf::world().set_time_scale(0.0f);
}

void GameController::resumeMethod() {
    lf::world().set_time_scale(1.0f);
}

void GameController::resumeMethodVREL() {
    lf::world().set_time_scale(1.0f);
}

void GameController::restartMethod() {
    Mission_Calls::Music("playButtonsSound");
    lf::world().set_time_scale(1.0f);
    lf::world().load_scene("Loading");
}

void GameController::mainMenuMethod() {
    Mission_Calls::Ads("ShowInterstitialAds");
    Mission_Calls::Music("playButtonsSound");
    lf::world().set_time_scale(1.0f);
    // The button sound has to be requested first, because Mission_Calls::Music() finds its
    // receiver under this same name and would find nothing after the destroy.
    if (lf::GameObject* music = lf::world().find("SoundController")) lf::world().destroy(*music);
    lf::world().load_scene("Menu");
}
