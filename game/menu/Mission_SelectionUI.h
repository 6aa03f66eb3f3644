// Mission_SelectionUI: the newer menu's mission selection (screen 1). Its mission list is scene
// data; when it first becomes active it registers in Game_Controller with the mission count. An
// open mission leads to the level selection; a locked one is bought with coins.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

struct Missions_Meta {
    lf::Ref<lf::GameObject> ref_mission;
    lf::Ref<lf::GameObject> ref_lockImg;
    // Shown on an open mission's card where a locked one shows its lock and price.
    lf::Ref<lf::GameObject> ref_openLabel;
    bool is_Available = false;
    int price = 0;

    template <class V>
    static void fields(V& v) {
        v("ref_mission", &Missions_Meta::ref_mission);
        v("ref_lockImg", &Missions_Meta::ref_lockImg);
        v("ref_openLabel", &Missions_Meta::ref_openLabel);
        v("is_Available", &Missions_Meta::is_Available);
        v("price", &Missions_Meta::price);
    }
};

class Mission_SelectionUI : public lf::Behaviour {
  public:
    int availableMissions = 0;
    lf::Ref<lf::GameObject> ref_popUP;
    lf::Ref<lf::Text> ref_heading;
    lf::Ref<lf::Text> ref_msg;
    std::vector<Missions_Meta> ref_total_missions;

    void awake() override;
    void on_enable() override;
    void start() override;

    // `missionNO` is 1-based.
    void ButtonClicked(int missionNO);
    void unlockedMisssions();
    void Disable_POPUP();

    template <class V>
    static void fields(V& v) {
        v("availableMissions", &Mission_SelectionUI::availableMissions);
        v("ref_popUP", &Mission_SelectionUI::ref_popUP);
        v("ref_heading", &Mission_SelectionUI::ref_heading);
        v("ref_msg", &Mission_SelectionUI::ref_msg);
        v("ref_total_missions", &Mission_SelectionUI::ref_total_missions);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Mission_SelectionUI::ButtonClicked);
        v.op("unlockedMisssions", &Mission_SelectionUI::unlockedMisssions);
        v.op("Disable_POPUP", &Mission_SelectionUI::Disable_POPUP);
    }

  private:
    void Mission_Chosen(int missionNO);
};
