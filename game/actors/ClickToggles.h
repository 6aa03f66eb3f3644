// Click toggles: each tap on the object's collider flips something. BL_StopCAM stops a camera
// animation and plays it again; BL_VisibleBG hides a background with all its children and shows
// it again.
#pragma once

#include "engine/animation/legacy_animation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class BL_StopCAM : public lf::Behaviour {
  public:
    bool myCheck = true;
    lf::Ref<lf::LegacyAnimation> camAnim;

    void on_click() override;

    template <class V>
    static void fields(V& v) {
        v("myCheck", &BL_StopCAM::myCheck);
        v("camAnim", &BL_StopCAM::camAnim);
    }
};

class BL_VisibleBG : public lf::Behaviour {
  public:
    bool myCheck = true;
    lf::Ref<lf::GameObject> BG;

    void on_click() override;

    template <class V>
    static void fields(V& v) {
        v("myCheck", &BL_VisibleBG::myCheck);
        v("BG", &BL_VisibleBG::BG);
    }
};
