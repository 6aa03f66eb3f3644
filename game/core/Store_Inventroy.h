// Store_Inventroy: the newer menu's wallet (gold, gems, medikits, armour, bought weapons and the
// counts of other store categories, all in the save) and the store's purchase against gold. The
// catalogue is scene data; category 1 is the weapons category, and a category's index is the
// store panel that shows it. Amounts are 32-bit: adds and spends ignore amounts of 0 or less, and
// a total that would pass the 32-bit range stops at its edge instead of wrapping.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

// One store item.
struct Inventory_subTypes {
    // For a weapon, also the key written 1 when it is bought.
    std::string inventory_Sub_name;
    lf::Ref<lf::Button> ref_obj;
    lf::Ref<lf::Text> equipped_text;
    lf::Ref<lf::Text> ref_quantityText;
    lf::Ref<lf::Text> ref_priceText;
    int price = 0;
    int quantity = 0;

    template <class V>
    static void fields(V& v) {
        v("inventory_Sub_name", &Inventory_subTypes::inventory_Sub_name);
        v("ref_obj", &Inventory_subTypes::ref_obj);
        v("equipped_text", &Inventory_subTypes::equipped_text);
        v("ref_quantityText", &Inventory_subTypes::ref_quantityText);
        v("ref_priceText", &Inventory_subTypes::ref_priceText);
        v("price", &Inventory_subTypes::price);
        v("quantity", &Inventory_subTypes::quantity);
    }
};

// One store category; its items' indices are their button indices.
struct Inventory_Types {
    std::string inventory_name;
    // Where purchases of this category are counted (not used by the weapons category).
    std::string _PlayerPrefesKey;
    std::vector<Inventory_subTypes> ref_Inventory_Sub_Types;

    template <class V>
    static void fields(V& v) {
        v("inventory_name", &Inventory_Types::inventory_name);
        v("_PlayerPrefesKey", &Inventory_Types::_PlayerPrefesKey);
        v("ref_Inventory_Sub_Types", &Inventory_Types::ref_Inventory_Sub_Types);
    }
};

class Store_Inventroy : public lf::Behaviour {
  public:
    static constexpr int Weapons_Category = 1;

    lf::Ref<lf::Text> ref_Armor_Text;
    lf::Ref<lf::Text> ref_Madikit_Text;
    int Parent_Index = 0;
    std::vector<Inventory_Types> ref_Inventory_Types;

    void awake() override;
    void on_enable() override;
    void start() override;

    void Set_Total_Gold(int GoldValue);
    void Consume_Total_Gold(int GoldValue);
    int Get_Total_Gold();
    void Set_Total_Gems(int GemsValue);
    int Get_Total_Gems();
    void Set_Madikit(int value);
    int Get_Madikit();
    void Set_Armor(int value);
    int Get_Armor();
    void Set_Inventory(std::string key, int quantity);
    bool isValidPurchase(int price);
    void unlockWeapon(std::string unlockedWeaponString);
    int Get_Weapon_Status(int i);
    void Set_WeaponsList(int c_Index);
    bool Is_Weapons_Already_Purchased(int c_Index);
    void UpdateGunStatus();
    void UpdateUI();
    // One purchase attempt of item Child_Index of category Parent_Index, then the result dialog.
    void ItemClicked(int Parent_Index, int Child_Index);

    template <class V>
    static void fields(V& v) {
        v("ref_Armor_Text", &Store_Inventroy::ref_Armor_Text);
        v("ref_Madikit_Text", &Store_Inventroy::ref_Madikit_Text);
        v("Parent_Index", &Store_Inventroy::Parent_Index);
        v("ref_Inventory_Types", &Store_Inventroy::ref_Inventory_Types);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Set_Total_Gold", &Store_Inventroy::Set_Total_Gold);
        v.op("Consume_Total_Gold", &Store_Inventroy::Consume_Total_Gold);
        v.op("Get_Total_Gold", &Store_Inventroy::Get_Total_Gold);
        v.op("Set_Total_Gems", &Store_Inventroy::Set_Total_Gems);
        v.op("Get_Total_Gems", &Store_Inventroy::Get_Total_Gems);
        v.op("Set_Madikit", &Store_Inventroy::Set_Madikit);
        v.op("Get_Madikit", &Store_Inventroy::Get_Madikit);
        v.op("Set_Armor", &Store_Inventroy::Set_Armor);
        v.op("Get_Armor", &Store_Inventroy::Get_Armor);
        v.op("isValidPurchase", &Store_Inventroy::isValidPurchase);
        v.op("unlockWeapon", &Store_Inventroy::unlockWeapon);
        v.op("Get_Weapon_Status", &Store_Inventroy::Get_Weapon_Status);
        v.op("Set_WeaponsList", &Store_Inventroy::Set_WeaponsList);
        v.op("Is_Weapons_Already_Purchased", &Store_Inventroy::Is_Weapons_Already_Purchased);
        v.op("UpdateGunStatus", &Store_Inventroy::UpdateGunStatus);
        v.op("UpdateUI", &Store_Inventroy::UpdateUI);
    }

  private:
    // Adds `amount` to the stored count under `key` when it is above 0; the key is written
    // either way.
    void Add_Positive(std::string_view key, int amount);
};
