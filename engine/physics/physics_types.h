// The physics component types (colliders, rigid body, character controller), registered into a
// world's type registry so scenes can place them.
#pragma once

namespace lf {

class TypeRegistry;
void register_physics_types(TypeRegistry& registry);

}  // namespace lf
