// Registers the component types of the game's opponents and world actors.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_actors_types(lf::TypeRegistry& registry);
