// GamePlayCanvasPanel: the mission's gameplay canvas. It starts the run, runs the pause panel,
// turns the two endings into the completion or failure panel after their delays (the older
// results screen instead, for a run the legacy menu opened), and dispatches the HUD buttons by
// name through the click pattern.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class GamePlayCanvasPanel : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> ref_LoadingScreen;
    // 0: pause panel, 1: completion panel, 2: failure panel.
    std::vector<lf::Ref<lf::GameObject>> ref_gameStatusPanel;
    // The loading overlay that opens the next level of the same mission.
    lf::Ref<lf::GameObject> ref_NextLevelScreen;
    // The older results screen, which ends a run the legacy menu opened.
    lf::Ref<lf::GameObject> ref_ResultsScreen;

    void awake() override;

    void StartGame();
    void GameCompleted();
    void GameFailed();
    void GameCompleteVoiceOver();
    void GameComplete();
    void GameFail();
    void show_custom_Videos();
    void ResetTime();
    void ButtonClicked(std::string name);

    template <class V>
    static void fields(V& v) {
        v("ref_LoadingScreen", &GamePlayCanvasPanel::ref_LoadingScreen);
        v("ref_gameStatusPanel", &GamePlayCanvasPanel::ref_gameStatusPanel);
        v("ref_NextLevelScreen", &GamePlayCanvasPanel::ref_NextLevelScreen);
        v("ref_ResultsScreen", &GamePlayCanvasPanel::ref_ResultsScreen);
    }
    template <class V>
    static void operations(V& v) {
        v.op("StartGame", &GamePlayCanvasPanel::StartGame);
        v.op("GameCompleted", &GamePlayCanvasPanel::GameCompleted);
        v.op("GameFailed", &GamePlayCanvasPanel::GameFailed);
        v.op("GameCompleteVoiceOver", &GamePlayCanvasPanel::GameCompleteVoiceOver);
        v.op("GameComplete", &GamePlayCanvasPanel::GameComplete);
        v.op("GameFail", &GamePlayCanvasPanel::GameFail);
        v.op("show_custom_Videos", &GamePlayCanvasPanel::show_custom_Videos);
        v.op("ResetTime", &GamePlayCanvasPanel::ResetTime);
        v.op("ButtonClicked", &GamePlayCanvasPanel::ButtonClicked);
    }

  private:
    void butttonClick(std::string name);
    void show_panel(std::size_t index, bool shown);
    // Shows the older results screen over the stopped run when the legacy menu opened it.
    bool show_older_results();

    // One ending per run: once the completion or the failure is scheduled, the other is not.
    bool ending_scheduled_ = false;
};
