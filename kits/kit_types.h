// Every kit's component types, registered into a world's type registry between the engine's
// and the game's.
#pragma once

namespace lf {

class TypeRegistry;
void register_kit_types(TypeRegistry& registry);

}  // namespace lf
