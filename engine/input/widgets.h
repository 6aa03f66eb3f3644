// A player's hand on the canvas: a click on a button and a slider moved, made through the input
// service so that a recording keeps them by the widget's path. The window, the bot and the
// scenarios all click this way; game code that presses a button for its own reasons calls
// Button::click() directly and is not recorded, since a replay's game code does it again.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace lf {

// `where` is the point on screen, for the record; returns what Button::click() returns.
bool click_widget(World& world, Button& button, glm::vec2 where = glm::vec2(0.0f));
void slide_widget(World& world, Slider& slider, float value);

}  // namespace lf
