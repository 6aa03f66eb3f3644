// Constants: the settings holder of the newer menu — look sensitivity and the sound and music
// switches, read from and written to the save on every call (switches stored inverted: 0 is
// on). Like the sound manager, the first one keeps itself across scene loads and registers in
// Game_Controller; later copies remove themselves. Two class-wide flags of the store live here.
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

    void _Set_Sensitivity_Bar(float value);
    float _Get_Sensitivity_Bar();
    // 2 and above are stored as 1 (off); then the sound manager clicks, if it is registered.
    void _Set_Sound_Status(int soundValue);
    bool _Get_Sound_Status();
    // 2 and above are stored as 1 (off); then the music stops, or (for 0) starts again.
    void _Set_Music_Status(int musicValue);
    bool _Get_Music_Status();

    template <class V>
    static void fields(V& v) {
        v("_instance", &Constants::_instance);
        v("isValidPurchase", &Constants::isValidPurchase);
        v("isDialougeScreen", &Constants::isDialougeScreen);
    }
    template <class V>
    static void operations(V& v) {
        v.op("_Set_Sensitivity_Bar", &Constants::_Set_Sensitivity_Bar);
        v.op("_Get_Sensitivity_Bar", &Constants::_Get_Sensitivity_Bar);
        v.op("_Set_Sound_Status", &Constants::_Set_Sound_Status);
        v.op("_Get_Sound_Status", &Constants::_Get_Sound_Status);
        v.op("_Set_Music_Status", &Constants::_Set_Music_Status);
        v.op("_Get_Music_Status", &Constants::_Get_Music_Status);
    }
    static void reset_class_fields() {
        _instance.reset();
        isValidPurchase = false;
        isDialougeScreen = false;
    }

  private:
    // The switches reach every voice through the audio mix, the kits' shots and steps included.
    void Sync_Audio_Mix();

    static lf::Ref<Constants> _instance;
};
