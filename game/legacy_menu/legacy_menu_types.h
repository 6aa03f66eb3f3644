// Registers the component types of the game's legacy menu.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_legacy_menu_types(lf::TypeRegistry& registry);
