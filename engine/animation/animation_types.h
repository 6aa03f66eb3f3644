// The animation module's component types (Animator, LegacyAnimation), registered into a
// world's type registry. State behaviour types register themselves where they are defined.
#pragma once

namespace lf {

class TypeRegistry;
void register_animation_types(TypeRegistry& registry);

}  // namespace lf
