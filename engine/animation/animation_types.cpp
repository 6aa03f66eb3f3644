/*
 * Registers both animation components under the names that a scene's "type" entry uses, such as
 * "Animator".
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"
#include "engine/scene/register.h"

namespace lf {

void register_animation_types(TypeRegistry& registry) {
    register_type<Animator>(registry, "Animator");
    register_type<LegacyAnimation>(registry, "LegacyAnimation");
}

}  // namespace lf
