// Registers the component types of the game's advertising and online services.
#pragma once

namespace lf {
class TypeRegistry;
}

void register_services_types(lf::TypeRegistry& registry);
