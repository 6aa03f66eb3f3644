/*
 * Enters the weapon kit's three components in the caller's type registry, each under a string
 * equal to its class name.
 */
#include "kits/weapons/weapons_types.h"

#include "engine/scene/register.h"
#include "kits/weapons/explosive_damage.h"
#include "kits/weapons/missile.h"
#include "kits/weapons/missile_launcher.h"

namespace lf::weapons {

void register_weapons_types(TypeRegistry& registry) {
    register_type<MissileLauncher>(registry, "MissileLauncher");
    register_type<Missile>(registry, "Missile");
    register_type<ExplosiveDamage>(registry, "ExplosiveDamage");
}

}  // namespace lf::weapons
