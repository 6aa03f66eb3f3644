// Save location: where the game keeps its save when no --save path is given.
// Follows the XDG base-directory rules: $XDG_DATA_HOME, else ~/.local/share.
#pragma once

#include <string>
#include <string_view>

namespace lf {

// From the two environment values, empty meaning unset. A relative XDG_DATA_HOME is ignored,
// as the XDG rules require. Throws StoreError when neither gives a location.
std::string save_path_for(std::string_view xdg_data_home, std::string_view home);

// save_path_for() with this process's environment.
std::string default_save_path();

}  // namespace lf
