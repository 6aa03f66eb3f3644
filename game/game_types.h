// The game's component types, registered into a world's type registry.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_game_types(lf::TypeRegistry& registry);
