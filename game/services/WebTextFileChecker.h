// WebTextFileChecker: reads the remote link file when created and keeps its whole body as the
// link that a scene control opens. It also holds the probe-then-image routine, which a scene
// may start by name.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class WebTextFileChecker : public lf::Behaviour {
  public:
    lf::Ref<lf::Image> img;
    lf::Ref<lf::GameObject> target;
    std::string url;

    WebTextFileChecker();

    void awake() override;

    void GoToLink(std::string str);
    void OpenRealLink();
    // Start the routines of the same names.
    void CheckInternetConnection();
    void CallFinal();

    const std::string& link() const { return callLink; }

    template <class V>
    static void fields(V& v) {
        v("img", &WebTextFileChecker::img);
        v("target", &WebTextFileChecker::target);
        v("url", &WebTextFileChecker::url);
        v("callLink", &WebTextFileChecker::callLink);
    }
    template <class V>
    static void operations(V& v) {
        v.op("GoToLink", &WebTextFileChecker::GoToLink);
        v.op("OpenRealLink", &WebTextFileChecker::OpenRealLink);
        v.op("CheckInternetConnection", &WebTextFileChecker::CheckInternetConnection);
        v.op("CallFinal", &WebTextFileChecker::CallFinal);
    }

  private:
    lf::Routine Check();
    lf::Routine CheckInternetConnectionRoutine();
    lf::Routine CallFinalRoutine();

    std::string callLink;
};
