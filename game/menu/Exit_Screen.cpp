/*
 * Drives the exit dialog: enabling it copies each tile's sprite to its image, and both kinds of
 * button go through the shared click routine before Tile_Pressed or Answer acts.
 */
#include "game/menu/Exit_Screen.h"

#include "engine/core/world.h"
#include "game/menu/Click_Pattern.h"

void Exit_Screen::on_enable() {
    Set_Images();
}

void Exit_Screen::Set_Images() {
    for (const Ref_HotGames_Meta& tile : ref_Hot_Games) {
        if (lf::Image* image = tile.game_Image.get()) image->sprite = tile.game_Sprite;
    }
}

void Exit_Screen::ButtonClicked(int Id) {
    Start_Click(*this, &Exit_Screen::Tile_Pressed, Id);
}

void Exit_Screen::Tile_Pressed(int Id) {
    // With three tiles, 0 to 2 pass; any other number is logged and opens nothing.
    if (Id < 0 || static_cast<std::size_t>(Id) >= ref_Hot_Games.size()) {
        lf::error_log("Exit_Screen: no promotion tile " + std::to_string(Id));
        return;
    }
    const std::string& link = ref_Hot_Games[static_cast<std::size_t>(Id)].game_Link;
    if (!world().platform().urls->open_url(link))
        lf::error_log("Exit_Screen: cannot open the link " + link);
}

void Exit_Screen::BaiscButton(std::string name) {
    Start_Click(*this, &Exit_Screen::Answer, std::move(name));
}

// Names other than "YES" and "NO" do nothing, and the dialog stays open.
void Exit_Screen::Answer(std::string name) {
    if (name == "YES") {
        world().platform().app->quit();
    } else if (name == "NO") {
        game_object().set_active(false);
    }
}
