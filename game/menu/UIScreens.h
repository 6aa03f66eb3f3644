// UIScreens: the newer menu's screen switcher. It shows one panel by number and keeps the Back
// history: the screens in the order they were first left, each at most once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class UIScreens : public lf::Behaviour {
  public:
    std::vector<lf::Ref<lf::GameObject>> ref_screens;
    int prev_Screen = 0;
    int current_Screen = 0;
    std::vector<int> screenList;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    void setScreen(int screenIndex);
    void BackPressed();

    template <class V>
    static void fields(V& v) {
        v("ref_screens", &UIScreens::ref_screens);
        v("prev_Screen", &UIScreens::prev_Screen);
        v("current_Screen", &UIScreens::current_Screen);
        v("screenList", &UIScreens::screenList);
    }
    template <class V>
    static void operations(V& v) {
        v.op("setScreen", &UIScreens::setScreen);
        v.op("BackPressed", &UIScreens::BackPressed);
    }

  private:
    void Show(int screen, bool visible);
};
