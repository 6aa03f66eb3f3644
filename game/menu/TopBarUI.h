// TopBarUI: the bar above every screen of the newer menu. It shows the wallet's gold and gems,
// refreshed by every wallet change while it is active, offers the store, and carries Exit on the
// main menu and Back on every other screen. It is inert while the store's result dialog is open.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class TopBarUI : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> BackButton;
    lf::Ref<lf::GameObject> ExitButton;
    lf::Ref<lf::Text> Gold_text;
    lf::Ref<lf::Text> Gems_Text;
    // The panels Achievements and Leaderboard open (listing what the save holds).
    lf::Ref<lf::GameObject> AchievementsPanel;
    lf::Ref<lf::GameObject> LeaderboardPanel;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void ButtonClicked(std::string name);
    void UpdateTopbar();
    void ChangeButton();

    template <class V>
    static void fields(V& v) {
        v("BackButton", &TopBarUI::BackButton);
        v("ExitButton", &TopBarUI::ExitButton);
        v("Gold_text", &TopBarUI::Gold_text);
        v("Gems_Text", &TopBarUI::Gems_Text);
        v("AchievementsPanel", &TopBarUI::AchievementsPanel);
        v("LeaderboardPanel", &TopBarUI::LeaderboardPanel);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &TopBarUI::ButtonClicked);
        v.op("UpdateTopbar", &TopBarUI::UpdateTopbar);
        v.op("ChangeButton", &TopBarUI::ChangeButton);
    }

  private:
    void Bar_Button(std::string name);
};
