// The weapon kit's component types (launcher, missile, explosive damage), registered by name
// with their fields and published operations.
#pragma once

namespace lf {
class TypeRegistry;
}

namespace lf::weapons {

void register_weapons_types(TypeRegistry& registry);

}  // namespace lf::weapons
