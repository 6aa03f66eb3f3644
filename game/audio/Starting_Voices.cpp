/*
 * Plays an opening voice line after a delay armed on waking.
 */
#include "game/audio/Starting_Voices.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"

void Starting_Voices::awake() {
    invoke(&Starting_Voices::playVoices, 2.0);
}

void Starting_Voices::playVoices() {
    auto* source = game_object().get_component<lf::AudioSource>();
    if (source && !source->clip.empty()) {
        source->play();
    } else if (Sound_Controller* sounds = Game_Controller::Instance().ref_soundController.get()) {
        // This path obeys the sound switch through PlayNext; the source above plays without asking
        // it.
        sounds->playVoiceOvers();
    }
}
