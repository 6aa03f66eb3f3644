// The engine's own component types, registered into a world's type registry.
#pragma once

namespace lf {

class TypeRegistry;
void register_engine_types(TypeRegistry& registry);

}  // namespace lf
