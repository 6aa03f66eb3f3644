/*
 * Runs the defuse gauge as a small cycle held in the loader's fill amount. Showing the panel
 * starts it, since update only adds to the gauge while the panel is active; a full gauge leads to
 * reset_helpingLoader, which hides the panel and empties the gauge for the next defuse.
 */
#include "game/mission/UI_helpingHand.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"

void UI_helpingHand::awake() {
    Game_Controller::Instance().ref_UIHelpingHand = *this;
}

lf::GameObject* UI_helpingHand::progress_panel() const {
    // The panel is found through the loader, so an unset loader gives null here too.
    lf::Image* loader = helping_Loader.get();
    return loader ? loader->game_object().parent() : nullptr;
}

void UI_helpingHand::update() {
    lf::Image* loader = helping_Loader.get();
    if (!loader) return;
    if (lf::GameObject* panel = progress_panel(); panel && panel->active_in_hierarchy()) {
        // Kept to detect a crossed tenth: going from 0.295 to 0.305 raises the floor from 2 to 3.
        const float before = loader->fill_amount();
        // The step is per frame, not per second: at 0.01 an empty gauge needs about 100 frames.
        loader->set_fill_amount(before + loading_value);
        // A tick each tenth of the gauge, so that the player hears the defuse go on.
        if (std::floor(loader->fill_amount() * 10.0f) > std::floor(before * 10.0f) &&
            loader->fill_amount() < 1.0f)
            Sound_Event(&Sound_Controller::playDefuseTick);
        if (lf::Text* text = ref_healing.get()) {
            // Halves go to the even neighbour.
            const long percent = std::lrint(loader->fill_amount() * 100.0f);
            text->text = "Bomb Defusing : " + std::to_string(percent) + " %";
        }
    }
    // Tested outside the panel check, so a full gauge is also emptied while its panel is hidden.
    if (loader->fill_amount() >= 1.0f) reset_helpingLoader();
}

void UI_helpingHand::show_helpingLoader() {
    if (lf::GameObject* panel = progress_panel()) panel->set_active(true);
}

void UI_helpingHand::reset_helpingLoader() {
    if (lf::GameObject* panel = progress_panel()) panel->set_active(false);
    if (lf::Image* loader = helping_Loader.get()) loader->set_fill_amount(0.0f);
}
