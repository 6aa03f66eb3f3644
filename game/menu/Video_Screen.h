// Video_Screen: the rewarded-video offer. When the rewarded video is ready it is shown, and a
// video watched to the end credits 100 coins once; a skipped or failed one credits nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class Video_Screen : public lf::Behaviour {
  public:
    lf::Ref<lf::Text> heading_Dialouge;
    lf::Ref<lf::Text> description_Dialouge;

    void on_enable() override;

    void ButtonClicked(std::string name);
    // The rewarded video's result: failed 0, skipped 1, finished 2.
    void AdCallbackhandler(int result);
    bool Video_Status();
    void CloseButton();

    template <class V>
    static void fields(V& v) {
        v("heading_Dialouge", &Video_Screen::heading_Dialouge);
        v("description_Dialouge", &Video_Screen::description_Dialouge);
        v("isvideoavailable", &Video_Screen::isvideoavailable);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Video_Screen::ButtonClicked);
        v.op("AdCallbackhandler", &Video_Screen::AdCallbackhandler);
        v.op("Video_Status", &Video_Screen::Video_Status);
        v.op("CloseButton", &Video_Screen::CloseButton);
    }

  private:
    void Offer_Button(std::string name);

    bool isvideoavailable = false;
    // A video is on its way; only its first result counts.
    bool awaiting_result = false;
};
