/*
 * Passes one registry to the shooter, weapons, sniper and widgets kits in turn, so that each adds
 * its own component types.
 */
#include "kits/kit_types.h"

#include "kits/shooter/shooter_types.h"
#include "kits/sniper/sniper_types.h"
#include "kits/weapons/weapons_types.h"
#include "kits/widgets/widgets_types.h"

namespace lf {

void register_kit_types(TypeRegistry& registry) {
    shooter::register_shooter_types(registry);
    weapons::register_weapons_types(registry);
    sniper::register_sniper_types(registry);
    widgets::register_widgets_types(registry);
}

}  // namespace lf
