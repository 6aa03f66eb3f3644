// AchievementsUI: the panel the top bar's Achievements opens. It reads what the save holds as
// it shows: the high score and how many of the score and level achievements a mission's end
// has reached, and closes on its Back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class AchievementsUI : public lf::Behaviour {
  public:
    lf::Ref<lf::Text> HighScore_Text;
    lf::Ref<lf::Text> ScoreAchievements_Text;
    lf::Ref<lf::Text> LevelAchievements_Text;
    // How many there are of each (the completion panel's thresholds).
    int scoreAchievements = 5;
    int levelAchievements = 4;

    void on_enable() override;
    void Close();

    template <class V>
    static void fields(V& v) {
        v("HighScore_Text", &AchievementsUI::HighScore_Text);
        v("ScoreAchievements_Text", &AchievementsUI::ScoreAchievements_Text);
        v("LevelAchievements_Text", &AchievementsUI::LevelAchievements_Text);
        v("scoreAchievements", &AchievementsUI::scoreAchievements);
        v("levelAchievements", &AchievementsUI::levelAchievements);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Close", &AchievementsUI::Close);
    }
};
