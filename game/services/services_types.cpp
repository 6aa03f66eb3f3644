/*
 * Enters the advertising components in the caller's type registry, each under a text name that
 * matches its class name.
 */
#include "game/services/services_types.h"

#include "engine/scene/register.h"
#include "game/services/Ad.h"
#include "game/services/CallingVantri.h"
#include "game/services/InterstAds.h"

void register_services_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<InterstAds>(registry, "InterstAds");
    register_type<CallingVantri>(registry, "CallingVantri");
    register_type<Ad>(registry, "Ad");
}
