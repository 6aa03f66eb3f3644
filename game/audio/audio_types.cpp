/*
 * Enters the audio and settings components in the type registry, each under a string equal to its
 * class name; Sound_Controller and SoundController are separate types whose names differ only by
 * the underscore.
 */
#include "game/audio/audio_types.h"

#include "engine/scene/register.h"
#include "game/audio/Constants.h"
#include "game/audio/Setting_Screen.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundHandler.h"
#include "game/audio/Sound_Controller.h"
#include "game/audio/Starting_Voices.h"

void register_audio_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<Sound_Controller>(registry, "Sound_Controller");
    register_type<Constants>(registry, "Constants");
    register_type<Setting_Screen>(registry, "Setting_Screen");
    register_type<SoundController>(registry, "SoundController");
    register_type<SoundHandler>(registry, "SoundHandler");
    register_type<Starting_Voices>(registry, "Starting_Voices");
}
