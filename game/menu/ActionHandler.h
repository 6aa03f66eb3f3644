// ActionHandler: the newer menu's event hub, one for the whole run of the app. One event asks
// the screen switcher to show a screen, the other tells wallet displays to refresh.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

class ActionHandler : public lf::Behaviour {
  public:
    static lf::Ref<ActionHandler> instance;
    static lf::Event<int> ref_UIScreens;
    static lf::Event<> ref_UpdateUI;

    void awake() override;

    static void setUIScreen(int screenIndex);
    static void Update_UI();

    template <class V>
    static void fields(V& v) {
        v("instance", &ActionHandler::instance);
        v("ref_UIScreens", &ActionHandler::ref_UIScreens);
        v("ref_UpdateUI", &ActionHandler::ref_UpdateUI);
    }
    template <class V>
    static void operations(V& v) {
        v.class_op("setUIScreen", &ActionHandler::setUIScreen);
        v.class_op("Update_UI", &ActionHandler::Update_UI);
    }
    static void reset_class_fields();
};
