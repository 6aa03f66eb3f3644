// Sound_Controller: the newer sound manager. One lives for the whole run: the first one placed
// in a scene keeps itself across loads and registers in Game_Controller; later copies remove
// themselves.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Sound_Controller : public lf::Behaviour {
  public:
    void awake() override;

    // The button click one-shot. Silent until the engine has audio sources (issue #3).
    void _BtnSound() {}

    template <class V>
    static void fields(V& v) {
        v("_instance", &Sound_Controller::_instance);
    }
    template <class V>
    static void operations(V& v) {
        v.op("_BtnSound", &Sound_Controller::_BtnSound);
    }
    static void reset_class_fields() { _instance.reset(); }

  private:
    static lf::Ref<Sound_Controller> _instance;
};
