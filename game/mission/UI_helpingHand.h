// UI_helpingHand: the bomb's defuse prompt and the defuse progress on the mission canvas. The
// progress fills by loading_value every frame while its panel (the loader's parent) is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class UI_helpingHand : public lf::Behaviour {
  public:
    float loading_value = 0.01f;
    lf::Ref<lf::Image> helpingHand;
    lf::Ref<lf::Image> helping_Loader;
    lf::Ref<lf::Text> ref_healing;

    void awake() override;
    void update() override;

    void show_helpingLoader();
    void reset_helpingLoader();

    template <class V>
    static void fields(V& v) {
        v("loading_value", &UI_helpingHand::loading_value);
        v("helpingHand", &UI_helpingHand::helpingHand);
        v("helping_Loader", &UI_helpingHand::helping_Loader);
        v("ref_healing", &UI_helpingHand::ref_healing);
        v("isFinished", &UI_helpingHand::isFinished);
    }
    template <class V>
    static void operations(V& v) {
        v.op("show_helpingLoader", &UI_helpingHand::show_helpingLoader);
        v.op("reset_helpingLoader", &UI_helpingHand::reset_helpingLoader);
    }

  private:
    lf::GameObject* progress_panel() const;

    bool isFinished = false;
};
