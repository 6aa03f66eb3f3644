// Registers the component types of the game's newer menu.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_menu_types(lf::TypeRegistry& registry);
