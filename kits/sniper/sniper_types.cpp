/*
 * Registers the sniper kit's components under the string names that identify them in the registry,
 * which do not follow a renamed class.
 */
#include "kits/sniper/sniper_types.h"

#include "engine/scene/register.h"
#include "kits/sniper/sniper_bullet.h"
#include "kits/sniper/sniper_gun.h"
#include "kits/sniper/sniper_hit_sound.h"

namespace lf::sniper {

void register_sniper_types(TypeRegistry& registry) {
    register_type<SniperGun>(registry, "SniperGun");
    register_type<SniperBullet>(registry, "SniperBullet");
    register_type<SniperHitSound>(registry, "SniperHitSound");
}

}  // namespace lf::sniper
