// Registers the component types of the game's mission play.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_mission_types(lf::TypeRegistry& registry);
