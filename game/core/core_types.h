// Registers the component types of the game's saved state and game-wide singletons.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_core_types(lf::TypeRegistry& registry);
