#include "game/legacy_menu/legacy_menu_types.h"

#include "engine/scene/register.h"

void register_legacy_menu_types(lf::TypeRegistry& registry) {
    (void)registry;
}
