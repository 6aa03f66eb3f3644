// The headless walk through the newer menu that `./dev run` shows until the mission scenes
// exist: it opens the menu, goes to the mission and level selections and back through the
// screen switcher, printing the screen and the Back history at each step.
#pragma once

#include <ostream>

#include "app/session.h"

namespace lf {

int run_menu_walk(const SessionOptions& options, std::ostream& out);

}  // namespace lf
