#include "game/mission/GameCompletePanel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saturated_Sum.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/mission/GameController.h"

namespace {

lf::Prefs& prefs() {
    return lf::world().prefs();
}

// Climbs the steps in order: step i fires when the measure has reached thresholds[i] and the
// counter is at most i, so one call can climb several steps.
template <std::size_t Steps, class Reached>
void climb(std::string_view counter, const int (&thresholds)[Steps], Reached reached) {
    for (std::size_t i = 0; i < Steps; ++i) {
        if (reached(thresholds[i]) && prefs().get_int(counter, 0) <= static_cast<int>(i))
            prefs().set_int(counter, static_cast<int>(i) + 1);
    }
}

}  // namespace

void GameCompletePanel::on_enable() {
    setValues();
    Game_Controller::Instance().unlockNextLevel();
    if (!paid_) First_Shown();
}

void GameCompletePanel::First_Shown() {
    // Done as the panel appears rather than at its first frame: a button tapped in between
    // resets time and waits for it, and a stop after that would leave the panel dead.
    paid_ = true;
    Game_Controller& game = Game_Controller::Instance();
    if (Store_Inventroy* wallet = game.ref_Store_Inventory.get()) wallet->Set_Total_Gold(reward);
    game.unlockNextLevel();
    AchievementChecker();
    lf::world().set_time_scale(0.0f);
}

void GameCompletePanel::setValues() {
    reward = 20 * GameController::enemyDeathCounter;
    if (reward == 0) reward = 260;
    if (lf::Text* text = ref_reward.get()) text->text = std::to_string(reward);
}

void GameCompletePanel::AchievementChecker() {
    const int score = prefs().get_int(Saved_Keys::Score, 0);
    if (prefs().get_int(Saved_Keys::HighScore, 0) < score)
        prefs().set_int(Saved_Keys::HighScore, score);
    Saved_Keys::Write_Default(Saved_Keys::AcheivedScoreCounter, 0);
    scoreAcheivements();
    Saved_Keys::Write_Default(Saved_Keys::AcheivedLevelCounter, 0);
    levelAcheivements();
    // Absent, the points start from the run's score.
    prefs().set_int(Saved_Keys::Points,
                    Saturated_Sum(prefs().get_int(Saved_Keys::Points, 0), score));
}

void GameCompletePanel::scoreAcheivements() {
    Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get();
    const int gold = wallet ? wallet->Get_Total_Gold() : 0;
    static constexpr int thresholds[] = {1500, 2000, 2500, 3000, 3500};
    climb(Saved_Keys::AcheivedScoreCounter, thresholds,
          [gold](int at_least) { return gold >= at_least; });
}

void GameCompletePanel::levelAcheivements() {
    const Game_Controller& game = Game_Controller::Instance();
    if (game.selected_Mission < 1 || game.selected_Mission > 3) return;
    const int level = game.selected_Level;
    static constexpr int thresholds[] = {4, 9, 14, 19};
    climb(Saved_Keys::AcheivedLevelCounter, thresholds,
          [level](int more_than) { return level > more_than; });
}
