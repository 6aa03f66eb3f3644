// The sniper kit's component types (gun, bullet, hit sound), registered by name with their
// fields and published operations.
#pragma once

namespace lf {
class TypeRegistry;
}

namespace lf::sniper {

void register_sniper_types(TypeRegistry& registry);

}  // namespace lf::sniper
