/*
 * Turns the values saved by the finished run into lasting progress, mostly in one pass through
 * start(). awake() first prepares the audio listener and the rewarded ads; start() then reads the
 * outcome and the level, moves the regions on, settles the high score and runs the two achievement
 * checks before adding to the points. The save is the shared state: the achievement methods take
 * their scores, levels and counters from it rather than from arguments, so those values must be
 * written before they are called. The button methods leave for another scene.
 */
#include "game/mission/GameOverController.h"
#include "game/core/Set_Shown.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/config/settings.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Saturated_Sum.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameController.h"
#include "game/mission/Mission_Calls.h"
#include "kits/ads/rewarded.h"
#include "kits/leaderboard/leaderboard.h"

namespace {

lf::Prefs& prefs() {
    return lf::world().prefs();
}

// A label that is not wired up is passed over, so the booking around it goes on without it.
void set_label(const lf::Ref<lf::widgets::Label>& label, std::string text) {
    if (lf::widgets::Label* l = label.get()) l->text = std::move(text);
}

}  // namespace

void GameOverController::awake() {
    if (lf::GameObject* music = lf::world().find("SoundController")) {
        // Added only when absent, so opening this screen again does not put a second listener on
        // the same object.
        if (!music->get_component<lf::AudioListener>()) music->add_component<lf::AudioListener>();
    }
    auto& rewarded = lf::world().service<lf::ads::Rewarded>();
    if (rewarded.is_supported())
        rewarded.initialise(lf::world().service<lf::Settings>().text("ads.rewarded.game_id"));
    else
        lf::debug_log("Platform not supported");
}

void GameOverController::start() {
    const bool complete = prefs().get_int(Saved_Keys::missionComplete, 0) == 1;
    if (complete) {
        Mission_Calls::Ads("ShowInterstitialAds");
        lf::debug_log("level complete ads");
    } else {
        Mission_Calls::Rewarded_Video();
        lf::debug_log("level failed ads");
        Mission_Calls::Ads("ShowInterstitialAds");
    }
    Set_Shown(missionCompleteLabel, complete);
    Set_Shown(missionFailedLabel, !complete);

    const int current = prefs().get_int(Saved_Keys::currentLevel, 0);
    for (int region = 1; region <= Saved_Keys::Legacy_Regions; ++region) {
        // Only regions whose flag is exactly 1 take part; the unlocked count of the others is not
        // touched.
        if (prefs().get_int(Saved_Keys::isFromStage(region), 0) != 1) continue;
        const std::string levels = Saved_Keys::unloackedLevelsStage(region);
        const int unlocked = prefs().get_int(levels, 0);
        // Progress moves only when the level just won is the furthest one open. With 3 unlocked,
        // winning level 3 gives 4, while winning level 2 again or losing leaves 3.
        prefs().set_int(levels, complete && current == unlocked ? unlocked + 1 : unlocked);
    }
    // The test uses the level as it was before the step below: winning level 4 still offers the
    // next button, winning level 5 does not.
    Set_Shown(nextButton, complete && current < 5);
    prefs().set_int(Saved_Keys::currentLevel, complete ? current + 1 : current);

    if (GameController::isFromGamePlay) {
        Mission_Calls::Music("changeBGClipforMenus");
        // The flag is static and outlives this screen, so it is cleared once used; the menu music
        // is then not asked for again until something sets it anew.
        GameController::isFromGamePlay = false;
    }
    const int score = prefs().get_int(Saved_Keys::Score, 0);
    // An equal score is no new record: with 2000 saved, 2000 leaves the label alone and 2001 shows
    // it.
    if (score > prefs().get_int(Saved_Keys::HighScore, 0)) {
        Set_Shown(highScoreLabe, true);
        prefs().set_int(Saved_Keys::HighScore, score);
    }
    set_label(scoreValue, std::to_string(score));
    // Sends the saved high score, not the run's score, so it has to come after the update above to
    // include a new record.
    lf::world().service<lf::leaderboard::Leaderboard>().report_score(
        lf::world().service<lf::Settings>().text("leaderboard.id"),
        prefs().get_int(Saved_Keys::HighScore, 0));

    Saved_Keys::Write_Default(Saved_Keys::AcheivedScoreCounter, 0);
    scoreAcheivements();
    Saved_Keys::Write_Default(Saved_Keys::AcheivedLevelCounter, 0);
    levelAcheivements();
    // Absent, the points start from the run's score.
    prefs().set_int(Saved_Keys::Points,
                    Saturated_Sum(prefs().get_int(Saved_Keys::Points, 0), score));
}

void GameOverController::restartMethod() {
    Mission_Calls::Ads("ShowInterstitialAds");
    Mission_Calls::Music("playButtonsSound");
    lf::world().set_time_scale(1.0f);
    lf::world().load_scene("Loading");
}

void GameOverController::nexttMethod() {
    Mission_Calls::Ads("ShowInterstitialAds");
    Mission_Calls::Music("playButtonsSound");
    lf::world().set_time_scale(1.0f);
    lf::world().load_scene("Loading");
}

void GameOverController::mainMenuMethod() {
    Mission_Calls::Ads("ShowInterstitialAds");
    Mission_Calls::Music("playButtonsSound");
    lf::world().set_time_scale(1.0f);
    if (lf::GameObject* music = lf::world().find("SoundController")) lf::world().destroy(*music);
    lf::world().load_scene("Menu");
}

// The saved counter holds how many thresholds have been announced, and a threshold counts only
// while the counter has not passed its index. With the counter at 0, a score of 2600 passes 1500,
// 2000 and 2500 in one call, leaving 2500 on the label and 3 in the counter. The same score next
// time announces nothing.
void GameOverController::scoreAcheivements() {
    static constexpr int thresholds[] = {1500, 2000, 2500, 3000, 3500};
    const int score = prefs().get_int(Saved_Keys::Score, 0);
    for (int i = 0; i < 5; ++i) {
        if (score >= thresholds[i] && prefs().get_int(Saved_Keys::AcheivedScoreCounter, 0) <= i) {
            Set_Shown(acheivmentScore, true);
            set_label(acheivmentScoreLabel, std::to_string(thresholds[i]));
            prefs().set_int(Saved_Keys::AcheivedScoreCounter, i + 1);
        }
    }
}

// Works like the score steps, but on the furthest progress among the first three regions, not on
// their sum. Regions at 3, 10 and 6 give 10: it is more than 4 and more than 9, so the label ends
// on 10 and the counter on 2.
void GameOverController::levelAcheivements() {
    static constexpr int more_than[] = {4, 9, 14, 19};
    int best = 0;
    for (int region = 1; region <= 3; ++region)
        best = std::max(best, prefs().get_int(Saved_Keys::unloackedLevelsStage(region), 0));
    for (int i = 0; i < 4; ++i) {
        if (best > more_than[i] && prefs().get_int(Saved_Keys::AcheivedLevelCounter, 0) <= i) {
            Set_Shown(acheivmentLevel, true);
            // The limits are exclusive, so the number shown is one higher: more than 4 is
            // announced as 5.
            set_label(acheivmentLevelLabel, std::to_string(more_than[i] + 1));
            prefs().set_int(Saved_Keys::AcheivedLevelCounter, i + 1);
        }
    }
}
