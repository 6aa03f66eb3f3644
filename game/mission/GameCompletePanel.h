// GameCompletePanel: the completion panel. Each time it is shown it sets the reward text and
// opens the next level; the first time, as it appears, it pays the reward, books the results and
// achievements, and stops game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class GameCompletePanel : public lf::Behaviour {
  public:
    lf::Ref<lf::Text> ref_reward;

    void on_enable() override;

    void setValues();
    void AchievementChecker();
    void scoreAcheivements();
    void levelAcheivements();

    template <class V>
    static void fields(V& v) {
        v("ref_reward", &GameCompletePanel::ref_reward);
        v("reward", &GameCompletePanel::reward);
    }
    template <class V>
    static void operations(V& v) {
        v.op("setValues", &GameCompletePanel::setValues);
        v.op("AchievementChecker", &GameCompletePanel::AchievementChecker);
        v.op("scoreAcheivements", &GameCompletePanel::scoreAcheivements);
        v.op("levelAcheivements", &GameCompletePanel::levelAcheivements);
    }

  private:
    void First_Shown();

    int reward = 0;
    bool paid_ = false;
};
