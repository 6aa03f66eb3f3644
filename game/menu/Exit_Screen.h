// Exit_Screen: the exit dialog. "YES" quits, "NO" closes the dialog, and each promotion tile
// opens its game's page through the platform's open-address service.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"

struct Ref_HotGames_Meta {
    std::string item_Name;
    int iD = 0;
    lf::SpriteRef game_Sprite;
    lf::Ref<lf::Image> game_Image;
    std::string game_Link;

    template <class V>
    static void fields(V& v) {
        v("item_Name", &Ref_HotGames_Meta::item_Name);
        v("iD", &Ref_HotGames_Meta::iD);
        v("game_Sprite", &Ref_HotGames_Meta::game_Sprite);
        v("game_Image", &Ref_HotGames_Meta::game_Image);
        v("game_Link", &Ref_HotGames_Meta::game_Link);
    }
};

class Exit_Screen : public lf::Behaviour {
  public:
    std::vector<Ref_HotGames_Meta> ref_Hot_Games;

    void on_enable() override;

    // A promotion tile; `Id` indexes ref_Hot_Games.
    void ButtonClicked(int Id);
    void BaiscButton(std::string name);
    void Set_Images();

    template <class V>
    static void fields(V& v) {
        v("ref_Hot_Games", &Exit_Screen::ref_Hot_Games);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Exit_Screen::ButtonClicked);
        v.op("BaiscButton", &Exit_Screen::BaiscButton);
        v.op("Set_Images", &Exit_Screen::Set_Images);
    }

  private:
    void Tile_Pressed(int Id);
    void Answer(std::string name);
};
