/*
 * Sets its object's audio source to full volume; without one, nothing happens.
 */
#include "game/audio/SoundHandler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

void SoundHandler::awake() {
    if (auto* source = game_object().get_component<lf::AudioSource>()) source->set_volume(1.0f);
}
