/*
 * Makes Loading and MenuController known to the type registry, each under a string equal to its
 * class name.
 */
#include "game/legacy_menu/legacy_menu_types.h"

#include "engine/scene/register.h"
#include "game/legacy_menu/Loading.h"
#include "game/legacy_menu/MenuController.h"

void register_legacy_menu_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<Loading>(registry, "Loading");
    register_type<MenuController>(registry, "MenuController");
}
