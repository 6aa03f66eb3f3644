/*
 * Plays the impact clip once and schedules the object's removal.
 */
#include "kits/sniper/sniper_hit_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace lf::sniper {

void SniperHitSound::start() {
    // Must run first: it finds the audio source when none is set.
    SoundGated::start();
    if (AudioSource* source = audio.get(); source && !impact_sound.empty()) {
        source->play_one_shot(impact_sound);
    }
    // A lifetime of 0 or less schedules no removal.
    if (lifetime > 0.0f) world().destroy(game_object(), lifetime);
}

}  // namespace lf::sniper
