/*
 * Reads the saved sound switch and mutes a component's audio source when it is off.
 */
#include "kits/sniper/sound_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace lf::sniper {

bool sound_switch_on(const Prefs& prefs) {
    // Any saved value other than 1 counts as off.
    return prefs.get_int(sound_switch_key, 1) == 1;
}

void SoundGated::start() {
    if (!audio.assigned()) audio = Ref<AudioSource>(game_object().get_component<AudioSource>());
    AudioSource* source = audio.get();
    // Only mutes: a source already muted stays so when the switch is on.
    if (source && !sound_switch_on(world().prefs())) source->set_mute(true);
}

}  // namespace lf::sniper
