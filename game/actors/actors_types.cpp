/*
 * Enters the bomb trigger, the firing-range dummies and the enemy soldier in the type registry,
 * each under its class name. HostageScript has its own entry although it adds nothing to
 * EnemyScript.
 */
#include "game/actors/actors_types.h"

#include "engine/scene/register.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/LookAtPlayer.h"

void register_actors_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<LookAtPlayer>(registry, "LookAtPlayer");
    register_type<EnemyScript>(registry, "EnemyScript");
    register_type<HostageScript>(registry, "HostageScript");
    register_type<EnemyController>(registry, "EnemyController");
}
