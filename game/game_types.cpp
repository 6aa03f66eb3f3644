/*
 * Fills a type registry by calling the registration function of one game area after another; an
 * area with its own such function needs both its include and its call here.
 */
#include "game/game_types.h"

#include "game/actors/actors_types.h"
#include "game/audio/audio_types.h"
#include "game/core/core_types.h"
#include "game/legacy_menu/legacy_menu_types.h"
#include "game/menu/menu_types.h"
#include "game/mission/mission_types.h"
#include "game/services/services_types.h"

void register_game_types(lf::TypeRegistry& registry) {
    register_core_types(registry);
    register_audio_types(registry);
    register_services_types(registry);
    register_menu_types(registry);
    register_legacy_menu_types(registry);
    register_mission_types(registry);
    register_actors_types(registry);
}
