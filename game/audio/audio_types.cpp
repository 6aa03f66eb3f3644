#include "game/audio/audio_types.h"

#include "engine/scene/register.h"
#include "game/audio/Constants.h"
#include "game/audio/Sound_Controller.h"

void register_audio_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<Sound_Controller>(registry, "Sound_Controller");
    register_type<Constants>(registry, "Constants");
}
