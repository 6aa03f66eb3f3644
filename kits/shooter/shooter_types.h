// The shooter kit's component types, registered by name. Everything lives in lf::shooter.
#pragma once

namespace lf {
class TypeRegistry;
}

namespace lf::shooter {

void register_shooter_types(TypeRegistry& registry);

}  // namespace lf::shooter
