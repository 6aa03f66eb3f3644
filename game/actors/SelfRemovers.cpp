/*
 * Each component schedules the removal of its own object once, from start or, for BL_DeadTime,
 * from awake.
 */
#include "game/actors/SelfRemovers.h"

#include "engine/core/world.h"

void DestoryThisGO::start() {
    world().destroy(game_object(), destroyAfter);
}

void ImpactDestroyer::start() {
    world().destroy(game_object(), delay);
}

void MuzzleDestroyerScript::start() {
    world().destroy(game_object(), delay);
}

void BL_DeadTime::awake() {
    world().destroy(game_object(), deadTime);
}
