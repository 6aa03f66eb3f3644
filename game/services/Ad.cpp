/*
 * Lets the screen follow the device's rotation and turns each ad module event into one debug line,
 * the event first and its values after colons.
 */
#include "game/services/Ad.h"

#include "engine/core/world.h"

void Ad::start() {
    lf::world().platform().app->set_orientation(lf::ScreenOrientation::auto_rotation);
}

void Ad::onModuleLoadedEvent(const std::string& placement) {
    lf::debug_log("onModuleLoaded:" + placement);
}

void Ad::onModuleCachedEvent(const std::string& placement) {
    lf::debug_log("onModuleCached:" + placement);
}

void Ad::onModuleClosedEvent(const std::string& placement) {
    lf::debug_log("onModuleClosed:" + placement);
}

void Ad::onModuleFailedEvent(const std::string& placement, const std::string& error, bool cached) {
    // Placement "menu", error "timeout" and cached false give "onModuleFailed:menu:timeout:False".
    lf::debug_log("onModuleFailed:" + placement + ":" + error + ":" + (cached ? "True" : "False"));
}
