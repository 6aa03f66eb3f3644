// Loading: the region loader. It opens the mission scene of the legacy region chosen last, read
// from the saved region flags, so a restart or a next level from a mission reopens it too, for
// the saved level; the run it opens ends on the older results screen.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

class Loading : public lf::Behaviour {
  public:
    void start() override;

    template <class V>
    static void fields(V& v) {
        v("levelToLoad", &Loading::levelToLoad);
    }

  private:
    lf::Routine Load_Level();
    // The last set flag in region order wins; with none set, region 1's scene.
    static std::string Scene_For_Flags();

    std::string levelToLoad;
};
