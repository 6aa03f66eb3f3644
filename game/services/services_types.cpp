#include "game/services/services_types.h"

#include "engine/scene/register.h"

void register_services_types(lf::TypeRegistry& registry) {
    (void)registry;
}
