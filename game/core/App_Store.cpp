/*
 * Builds a store page address from the settings and asks the platform to open it; a missing
 * setting or a refused open logs an error and returns false.
 */
#include "game/core/App_Store.h"

#include <string>

#include "engine/config/settings.h"
#include "engine/core/world.h"

bool Open_App_Store_Page(App_Store_Page page) {
    lf::World& world = lf::world();
    const lf::Settings& settings = world.service<lf::Settings>();
    const bool developer = page == App_Store_Page::Developer;
    const char* id_key = developer ? "store.developer_id" : "store.package_id";
    // Only the id of the requested page is needed: details opens without a developer id.
    if (!settings.has("store.address") || !settings.has(id_key)) {
        lf::error_log("App store: no store address in the settings");
        return false;
    }
    const std::string address = settings.text("store.address") +
                                (developer ? "/store/apps/dev?id=" : "/store/apps/details?id=") +
                                settings.text(id_key);
    if (world.platform().urls->open_url(address)) return true;
    lf::error_log("App store: cannot open " + address);
    return false;
}
