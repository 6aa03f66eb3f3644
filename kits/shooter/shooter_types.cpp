/*
 * Puts the shooter kit's component types into the given TypeRegistry in one call, each under a
 * string name. The names are literals separate from the C++ class names, so renaming a class here
 * leaves its registered name as it was.
 */
#include "kits/shooter/shooter_types.h"

#include "engine/scene/register.h"
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_scan.h"
#include "kits/shooter/hit_volumes.h"
#include "kits/shooter/player_motor.h"
#include "kits/shooter/shooter.h"
#include "kits/shooter/surface.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"

namespace lf::shooter {

void register_shooter_types(TypeRegistry& registry) {
    // register_type takes the class as a template argument, which is why each component's header
    // is included above.
    register_type<DamageHandler>(registry, "DamageHandler");
    register_type<AITurret>(registry, "AITurret");
    register_type<Shooter>(registry, "Shooter");
    register_type<HitScanBullet>(registry, "HitScanBullet");
    register_type<HitVolumes>(registry, "HitVolumes");
    register_type<TouchLook>(registry, "TouchLook");
    register_type<PlayerMotor>(registry, "PlayerMotor");
    register_type<Weapon>(registry, "Weapon");
    register_type<PlayerWeapons>(registry, "PlayerWeapons");
    register_type<Surface>(registry, "Surface");
}

}  // namespace lf::shooter
