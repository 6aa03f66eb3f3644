// Registers the component types of the game's sound managers and settings.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_audio_types(lf::TypeRegistry& registry);
