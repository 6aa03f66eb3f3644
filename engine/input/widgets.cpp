/*
 * Notes each widget action with the input service before carrying it out, so its entry precedes
 * anything the widget's own handlers feed. A click is noted whatever Button::click() returns.
 */
#include "engine/input/widgets.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace lf {

bool click_widget(World& world, Button& button, glm::vec2 where) {
    world.service<Input>().note_widget(
        FedInput::of_widget(FedInput::Kind::click, button.game_object().path(), where));
    return button.click();
}

void slide_widget(World& world, Slider& slider, float value) {
    world.service<Input>().note_widget(
        FedInput::of_widget(FedInput::Kind::slide, slider.game_object().path(), {}, value));
    slider.set_value(value);
}

}  // namespace lf
