// Constants: the settings holder of the newer menu. Like the sound manager, the first one keeps
// itself across scene loads and registers in Game_Controller; later copies remove themselves.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Constants : public lf::Behaviour {
  public:
    // The result of the last store purchase attempt, read by the store's result dialog.
    static bool isValidPurchase;
    // True while the store's result dialog is open; the top bar ignores clicks then.
    static bool isDialougeScreen;

    void awake() override;

    // Sound effects are on while the saved "SoundValue" is 0 (also when absent).
    bool _Get_Sound_Status();

    template <class V>
    static void fields(V& v) {
        v("_instance", &Constants::_instance);
        v("isValidPurchase", &Constants::isValidPurchase);
        v("isDialougeScreen", &Constants::isDialougeScreen);
    }
    template <class V>
    static void operations(V& v) {
        v.op("_Get_Sound_Status", &Constants::_Get_Sound_Status);
    }
    static void reset_class_fields() {
        _instance.reset();
        isValidPurchase = false;
        isDialougeScreen = false;
    }

  private:
    static lf::Ref<Constants> _instance;
};
