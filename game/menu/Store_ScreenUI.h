// Store_ScreenUI: the newer menu's store (screen 3): two category panels behind two tabs, item
// buttons that buy through the wallet, and the purchase result dialog. The shown panel is the
// wallet category an item button buys from; panel 1, the weapons, shows first.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class Store_ScreenUI : public lf::Behaviour {
  public:
    std::vector<lf::Ref<lf::GameObject>> ref_Btns;
    std::vector<lf::Ref<lf::GameObject>> ref_Pannles;
    // After every panel change it holds the shown panel.
    std::vector<int> Pannels_List;
    lf::Ref<lf::GameObject> Video_Dialouge;
    lf::Ref<lf::GameObject> congrats_Dialouge_Btns;
    lf::Ref<lf::GameObject> not_Enough_Cash_Dialouge_Btns;
    lf::Ref<lf::GameObject> IsPurchaseSuccessDialouge;
    lf::Ref<lf::Text> PurchaseDialougeHeading;
    lf::Ref<lf::Text> PurchaseDialougeDescription;
    int currentpannel = 0;
    int previouspannel = 0;

    void start() override;

    void ButtonClicked(int ItemIndex);
    void SubItemClicked(int Index);
    void BasicButtonClicked(std::string name);
    void ChangePannel(int Index);
    void popUP_Status(bool status);

    template <class V>
    static void fields(V& v) {
        v("ref_Btns", &Store_ScreenUI::ref_Btns);
        v("ref_Pannles", &Store_ScreenUI::ref_Pannles);
        v("Pannels_List", &Store_ScreenUI::Pannels_List);
        v("Video_Dialouge", &Store_ScreenUI::Video_Dialouge);
        v("congrats_Dialouge_Btns", &Store_ScreenUI::congrats_Dialouge_Btns);
        v("not_Enough_Cash_Dialouge_Btns", &Store_ScreenUI::not_Enough_Cash_Dialouge_Btns);
        v("IsPurchaseSuccessDialouge", &Store_ScreenUI::IsPurchaseSuccessDialouge);
        v("PurchaseDialougeHeading", &Store_ScreenUI::PurchaseDialougeHeading);
        v("PurchaseDialougeDescription", &Store_ScreenUI::PurchaseDialougeDescription);
        v("currentpannel", &Store_ScreenUI::currentpannel);
        v("previouspannel", &Store_ScreenUI::previouspannel);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Store_ScreenUI::ButtonClicked);
        v.op("SubItemClicked", &Store_ScreenUI::SubItemClicked);
        v.op("BasicButtonClicked", &Store_ScreenUI::BasicButtonClicked);
        v.op("ChangePannel", &Store_ScreenUI::ChangePannel);
        v.op("popUP_Status", &Store_ScreenUI::popUP_Status);
    }

  private:
    void Tab_Chosen(int ItemIndex);
    void Item_Chosen(int Index);
    void Dialog_Button(std::string name);
    void Set_Tab_Interactable(std::size_t tab, bool interactable);
};
