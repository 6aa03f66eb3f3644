/*
 * Turns two environment values into the path of the save file by string work alone, without
 * looking at the disk or creating a folder.
 */
#include "engine/store/save_location.h"

#include <cstdlib>

#include "engine/store/prefs.h"

namespace lf {

namespace {

// The view points into the process's environment, so it must be used before that changes.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string join(std::string_view base, std::string_view rest) {
    std::string path(base);
    // "/data" and "/data/" both lead to "/data/lastfuse/save.db".
    if (path.empty() || path.back() != '/') path += '/';
    return path += rest;
}

}  // namespace

std::string save_path_for(std::string_view xdg_data_home, std::string_view home) {
    if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
        return join(xdg_data_home, "lastfuse/save.db");
    }
    if (home.empty()) {
        throw StoreError(
            "no save location: neither XDG_DATA_HOME nor HOME is set; use --save PATH");
    }
    return join(home, ".local/share/lastfuse/save.db");
}

std::string default_save_path() {
    return save_path_for(environment("XDG_DATA_HOME"), environment("HOME"));
}

}  // namespace lf
