// GameOverController: the older results screen. Shown at the end of a run, it books the region
// progress, the high score, the points and the achievements in the save, shows them, reports the
// high score to the leaderboard and offers restart, next and menu buttons. It opens over a stopped
// run, so its buttons set game time running again as they leave.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "kits/widgets/display.h"

class GameOverController : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> missionCompleteLabel;
    lf::Ref<lf::GameObject> missionFailedLabel;
    lf::Ref<lf::GameObject> nextButton;
    lf::Ref<lf::GameObject> highScoreLabe;
    lf::Ref<lf::GameObject> acheivmentScore;
    lf::Ref<lf::GameObject> acheivmentLevel;
    lf::Ref<lf::widgets::Label> scoreValue;
    lf::Ref<lf::widgets::Label> acheivmentScoreLabel;
    lf::Ref<lf::widgets::Label> acheivmentLevelLabel;

    void awake() override;
    void start() override;

    void restartMethod();
    void nexttMethod();
    void mainMenuMethod();
    void scoreAcheivements();
    void levelAcheivements();

    template <class V>
    static void fields(V& v) {
        v("missionCompleteLabel", &GameOverController::missionCompleteLabel);
        v("missionFailedLabel", &GameOverController::missionFailedLabel);
        v("nextButton", &GameOverController::nextButton);
        v("highScoreLabe", &GameOverController::highScoreLabe);
        v("acheivmentScore", &GameOverController::acheivmentScore);
        v("acheivmentLevel", &GameOverController::acheivmentLevel);
        v("scoreValue", &GameOverController::scoreValue);
        v("acheivmentScoreLabel", &GameOverController::acheivmentScoreLabel);
        v("acheivmentLevelLabel", &GameOverController::acheivmentLevelLabel);
    }
    template <class V>
    static void operations(V& v) {
        v.op("restartMethod", &GameOverController::restartMethod);
        v.op("nexttMethod", &GameOverController::nexttMethod);
        v.op("mainMenuMethod", &GameOverController::mainMenuMethod);
        v.op("scoreAcheivements", &GameOverController::scoreAcheivements);
        v.op("levelAcheivements", &GameOverController::levelAcheivements);
    }
};
