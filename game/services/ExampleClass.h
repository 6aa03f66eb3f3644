// ExampleClass: the cross-promotion picture. Before its first frame it downloads the picture,
// shows it in `img` and asks `target` to open its popup.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class ExampleClass : public lf::Behaviour {
  public:
    lf::Ref<lf::Image> img;
    lf::Ref<lf::GameObject> target;
    std::string url;

    ExampleClass();

    void start() override;

    template <class V>
    static void fields(V& v) {
        v("img", &ExampleClass::img);
        v("target", &ExampleClass::target);
        v("url", &ExampleClass::url);
    }

  private:
    lf::Routine ShowPicture();
};
