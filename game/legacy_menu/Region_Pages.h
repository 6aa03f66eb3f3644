// Region_Pages: where the legacy menu's region arrows page to. A page is the scroll view's spring
// target x and the region it shows; the arrows test the current target against fixed windows.
#pragma once

#include <optional>

struct Region_Page {
    float target_x = 0.0f;
    int region = 0;
};

// The "next" arrow. Past region 3 it follows the region chosen last, not the target x.
std::optional<Region_Page> Next_Region_Page(float target_x, int currentLevelClicked);
// The "previous" arrow.
std::optional<Region_Page> Previous_Region_Page(float target_x);
