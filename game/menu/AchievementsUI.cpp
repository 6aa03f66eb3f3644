/*
 * Fills three labels from the saved counters each time the panel is enabled; Close plays the click
 * sound and deactivates the panel's own object. The texts are not refreshed while it stays open.
 */
#include "game/menu/AchievementsUI.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/Click_Pattern.h"

namespace {

void Say(const lf::Ref<lf::Text>& label, const std::string& text) {
    if (lf::Text* t = label.get()) t->text = text;
}

}  // namespace

void AchievementsUI::on_enable() {
    const lf::Prefs& prefs = lf::world().prefs();
    Say(HighScore_Text, "High score: " + std::to_string(prefs.get_int(Saved_Keys::HighScore, 0)));
    // A counter missing from the save reads as 0, so with the default total this shows "0 of 5".
    Say(ScoreAchievements_Text,
        "Score achievements: " +
            std::to_string(prefs.get_int(Saved_Keys::AcheivedScoreCounter, 0)) + " of " +
            std::to_string(scoreAchievements));
    Say(LevelAchievements_Text,
        "Level achievements: " +
            std::to_string(prefs.get_int(Saved_Keys::AcheivedLevelCounter, 0)) + " of " +
            std::to_string(levelAchievements));
}

void AchievementsUI::Close() {
    Play_Button_Sound();
    game_object().set_active(false);
}
