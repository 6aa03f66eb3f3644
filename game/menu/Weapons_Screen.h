// Weapons_Screen: the newer menu's weapons screen, a short list of weapons bought with gold
// through the wallet, with a result dialog of its own. A weapon is recorded as bought under
// "Weapon_Sub_Item" + its id, the flag the store's weapons category shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"

struct Weapons_Meta {
    std::string Weapon_Name;
    int Weapon_Id = 0;
    int Weapon_Price = 0;
    lf::SpriteRef EquiptSprite;
    // The entry's two controls, so the screen can show what is owned and chosen.
    lf::Ref<lf::Button> Buy_Button;
    lf::Ref<lf::Button> Equip_Button;

    template <class V>
    static void fields(V& v) {
        v("Weapon_Name", &Weapons_Meta::Weapon_Name);
        v("Weapon_Id", &Weapons_Meta::Weapon_Id);
        v("Weapon_Price", &Weapons_Meta::Weapon_Price);
        v("EquiptSprite", &Weapons_Meta::EquiptSprite);
        v("Buy_Button", &Weapons_Meta::Buy_Button);
        v("Equip_Button", &Weapons_Meta::Equip_Button);
    }
};

class Weapons_Screen : public lf::Behaviour {
  public:
    std::vector<Weapons_Meta> ref_Weapons_Meta;
    lf::Ref<lf::GameObject> IsPurchaseSuccesDialouge;
    lf::Ref<lf::Text> DialougeHeadingText;
    lf::Ref<lf::Text> DialougeDescriptionText;

    void on_enable() override;

    // A purchase attempt of entry `gunClick`.
    void ButtonClicked(int gunClick);
    // The result dialog's button: it closes the dialog.
    void BasicButtonClicked(int gunClick);
    void Set_Weapons(int id);
    int Get_Weapons();

    template <class V>
    static void fields(V& v) {
        v("ref_Weapons_Meta", &Weapons_Screen::ref_Weapons_Meta);
        v("IsPurchaseSuccesDialouge", &Weapons_Screen::IsPurchaseSuccesDialouge);
        v("DialougeHeadingText", &Weapons_Screen::DialougeHeadingText);
        v("DialougeDescriptionText", &Weapons_Screen::DialougeDescriptionText);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Weapons_Screen::ButtonClicked);
        v.op("BasicButtonClicked", &Weapons_Screen::BasicButtonClicked);
        v.op("Set_Weapons", &Weapons_Screen::Set_Weapons);
        v.op("Get_Weapons", &Weapons_Screen::Get_Weapons);
    }

  private:
    // A weapon not owned offers its price and no Equip; an owned one reads "Owned" and can be
    // equipped, and the one chosen reads "Equipped".
    void Show_Owned();
    void Buy(int gunClick);
    void Close_Dialog(int gunClick);
};
