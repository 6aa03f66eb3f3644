/*
 * Turns an operation name into a message for a manager object, so callers need not know its type.
 * Sound() uses the reference held by Game_Controller; Music() and Ads() search the scene by name
 * on each call.
 */
#include "game/mission/Mission_Calls.h"

#include "engine/core/world.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"

namespace Mission_Calls {

void Sound(std::string_view operation) {
    if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get())
        lf::world().send_message(sound->game_object(), operation, {}, false);
}

void Music(std::string_view operation) {
    if (lf::GameObject* music = lf::world().find("SoundController"))
        lf::world().send_message(*music, operation, {}, false);
}

void Ads(std::string_view operation) {
    if (lf::GameObject* ads = lf::world().find("AdwellAds"))
        lf::world().send_message(*ads, operation, {}, false);
}

}  // namespace Mission_Calls
