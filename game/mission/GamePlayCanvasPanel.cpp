/*
 * Carries a mission from its end to its results in timed steps. GameCompleted() or GameFailed()
 * claims the single ending and schedules GameComplete() or GameFail(), which saves the score
 * first, then tries the older results screen and otherwise shows its own panel and asks for ads.
 * Button names take a separate path through ButtonClicked() to butttonClick(). awake() registers
 * the canvas in Game_Controller, which is where the bomb and health code look for it when they
 * report a failure.
 */
#include "game/mission/GamePlayCanvasPanel.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/Click_Pattern.h"
#include "game/mission/GameController.h"
#include "game/mission/Mission_Calls.h"
#include "kits/ads/rewarded.h"

void GamePlayCanvasPanel::awake() {
    Game_Controller& game = Game_Controller::Instance();
    // Until this is set, callers that go through Game_Controller find no canvas and skip their
    // call.
    game.ref_GamePlayCanvas = *this;
    if (Sound_Controller* sound = game.ref_soundController.get()) {
        if (lf::AudioSource* music = sound->ref_AudioSourceBG.get()) music->stop();
    }
}

// The panel list is filled from outside and may be short or hold empty entries; both cases do
// nothing.
void GamePlayCanvasPanel::show_panel(std::size_t index, bool shown) {
    if (index >= ref_gameStatusPanel.size()) return;
    if (lf::GameObject* panel = ref_gameStatusPanel[index].get()) panel->set_active(shown);
}

void GamePlayCanvasPanel::StartGame() {
    if (GameController* mission = Game_Controller::Instance().ref_gameController.get())
        mission->SetGameSettings();
}

void GamePlayCanvasPanel::GameCompleted() {
    // Nothing in this class clears the flag, so the first ending stands: a bomb that goes off
    // during the seven seconds after a completion does not turn the win into a failure.
    if (ending_scheduled_) return;
    ending_scheduled_ = true;
    // Both delays count from this call, so the voice comes at 2 and the panel at 7, five seconds
    // after it.
    invoke(&GamePlayCanvasPanel::GameCompleteVoiceOver, 2.0);
    invoke(&GamePlayCanvasPanel::GameComplete, 7.0);
}

void GamePlayCanvasPanel::GameFailed() {
    if (ending_scheduled_) return;
    ending_scheduled_ = true;
    invoke(&GamePlayCanvasPanel::GameFail, 0.24);
}

void GamePlayCanvasPanel::GameCompleteVoiceOver() {
    Mission_Calls::Sound("playGameComplete");
}

namespace {

// The run's score is booked as the run ends, so that the results read it.
void save_results(bool won) {
    // With no mission registered the Score entry is not written and keeps its earlier value.
    if (const GameController* mission = Game_Controller::Instance().ref_gameController.get())
        lf::world().prefs().set_int(Saved_Keys::Score, mission->run_score());
    if (won) lf::world().prefs().set_int(Saved_Keys::missionComplete, 1);
}

}  // namespace

// The answer tells the caller whether the ending has been shown. On false nothing has changed,
// time still runs, and the caller must show its own panel.
bool GamePlayCanvasPanel::show_older_results() {
    if (!Game_Controller::Instance().isFromLegacyMenu) return false;
    lf::GameObject* screen = ref_ResultsScreen.get();
    if (!screen) return false;
    lf::world().set_time_scale(0.0f);
    screen->set_active(true);
    return true;
}

void GamePlayCanvasPanel::GameComplete() {
    // Must come before the older screen opens, since GameOverController::start() reads both the
    // score and the completion from the save.
    save_results(true);
    // The older screen books the legacy progress and points and asks for its own ads.
    if (show_older_results()) return;
    show_panel(1, true);
    Mission_Calls::Ads("ShowVideoAds");
    show_custom_Videos();
}

void GamePlayCanvasPanel::GameFail() {
    save_results(false);
    if (show_older_results()) {
        // LevelFailedPanel plays this voice as it wakes; the older screen takes that panel's
        // place, so the voice is requested here.
        Mission_Calls::Sound("playGameFailed");
        return;
    }
    show_panel(2, true);
    Mission_Calls::Ads("ShowVideoAds");
    show_custom_Videos();
}

void GamePlayCanvasPanel::show_custom_Videos() {
    auto& rewarded = lf::world().service<lf::ads::Rewarded>();
    // With no rewarded video ready an interstitial is requested instead, and show() is not
    // reached.
    if (!rewarded.is_ready()) {
        Mission_Calls::Ads("ShowInterstitialAds");
        return;
    }
    Mission_Calls::Rewarded_Video();
    rewarded.show();
}

void GamePlayCanvasPanel::ResetTime() {
    lf::world().set_time_scale(1.0f);
}

void GamePlayCanvasPanel::ButtonClicked(std::string name) {
    Start_Click<GamePlayCanvasPanel, std::string>(*this, &GamePlayCanvasPanel::butttonClick,
                                                  std::move(name));
}

// Names are compared exactly, including case and the space in "Next level"; a name that matches no
// branch does nothing.
void GamePlayCanvasPanel::butttonClick(std::string name) {
    if (name == "Pause") {
        Mission_Calls::Ads("ShowInterstitialAds");
        show_custom_Videos();
        lf::world().set_time_scale(0.0f);
        show_panel(0, true);
    } else if (name == "Resume") {
        lf::world().set_time_scale(1.0f);
        show_panel(0, false);
    } else if (name == "Home") {
        if (lf::GameObject* loading = ref_LoadingScreen.get()) loading->set_active(true);
        show_custom_Videos();
        Mission_Calls::Ads("ShowInterstitialAds");
    } else if (name == "Restart") {
        Mission_Calls::Ads("ShowInterstitialAds");
        show_custom_Videos();
        // Loads the current scene again by its own name, so the same canvas code serves different
        // mission scenes.
        lf::world().load_scene(lf::world().scene_name());
    } else if (name == "Next level") {
        // Only once the won level has opened the next one of the same mission.
        Game_Controller& game = Game_Controller::Instance();
        // With 4 levels available, level 3 may go on to 4, but level 4 stops here.
        if (game.selected_Level >= game.getAvailableLevels()) return;
        lf::GameObject* loading = ref_NextLevelScreen.get();
        // Checked before the level is raised, so a missing overlay leaves the selection where it
        // was.
        if (!loading) return;
        // As the level selection's "Next" opens a level: an interstitial on the way.
        Mission_Calls::Ads("ShowInterstitialAds");
        // Raised before the overlay is activated, so code that runs as the overlay appears already
        // sees the new level.
        ++game.selected_Level;
        loading->set_active(true);
    }
}
