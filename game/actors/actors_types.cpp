#include "game/actors/actors_types.h"

#include "engine/scene/register.h"
#include "game/actors/LookAtPlayer.h"

void register_actors_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<LookAtPlayer>(registry, "LookAtPlayer");
}
