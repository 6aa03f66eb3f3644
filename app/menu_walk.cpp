/*
 * Drives the menu scene by tapping its buttons by path and prints the screen state after each tap.
 * It makes a world, prints errors from its log, opens the scene, and finds the UIScreens object
 * through the Game_Controller singleton. The status is 0 when the four taps landed and the walk
 * ended on screen 0, else 1.
 */
#include "app/menu_walk.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/core/Game_Controller.h"
#include "game/menu/UIScreens.h"

namespace lf {

namespace {

// Screens 0 and 2 in the list come out as "[0,2]", an empty list as "[]".
std::string history(const UIScreens& screens) {
    std::string text = "[";
    for (std::size_t i = 0; i < screens.screenList.size(); ++i) {
        text += (i ? "," : "") + std::to_string(screens.screenList[i]);
    }
    return text + "]";
}

}  // namespace

int run_menu_walk(const SessionOptions& options, std::ostream& out) {
    auto world = make_world(options);
    const auto print_error = [&out](const LogLine& line) {
        if (line.level == LogLevel::error) out << "error: " << line.text << "\n";
    };
    // Setting up may already have spoken (a damaged save moved aside).
    for (const LogLine& line : world->log().lines()) print_error(line);
    // Added before the scene opens, so that errors logged while opening are printed as well.
    world->log().add_sink(print_error);
    std::vector<std::string> errors;
    if (!world->open_scene("Main_MenuS", &errors)) {
        for (const auto& e : errors) out << e << "\n";
        return 1;
    }
    const UIScreens* screens = Game_Controller::Instance().ref_UIScreens.get();
    if (!screens) {
        out << "Main_MenuS has no screen switcher\n";
        return 1;
    }
    auto show = [&](const std::string& step) {
        out << step << ": screen " << screens->current_Screen << ", history " << history(*screens)
            << "\n";
    };
    auto press = [&](const std::string& path) {
        GameObject* object = world->find_path(path);
        Button* button = object ? object->get_component<Button>() : nullptr;
        const bool pressed = button && button->click();
        // Twelve steps of 1/60 s, 0.2 s of game time, let the tap take effect before show()
        // prints; they run even when the tap failed.
        for (int i = 0; i < 12; ++i) world->step(1.0 / 60.0);
        show(pressed ? "tap " + path : "cannot tap " + path);
        return pressed;
    };

    show("start");
    // && stops the walk at the first tap that fails, since later paths assume the earlier screens.
    const bool walked =
        press("Canvas/MainMenu/Play") && press("Canvas/MissionSelection/Mission1") &&
        press("Canvas/TopBar/Back") && press("Canvas/TopBar/Back");
    return walked && screens->current_Screen == 0 ? 0 : 1;
}

}  // namespace lf
