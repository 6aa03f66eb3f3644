// LeaderboardUI: the panel the top bar's Leaderboard opens. It lists the score reports the
// save keeps (kits/leaderboard), best first, one a row, as it shows, and closes on its Back.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class LeaderboardUI : public lf::Behaviour {
  public:
    std::vector<lf::Ref<lf::Text>> Rows;
    // Shown when the save holds no report yet.
    lf::Ref<lf::Text> Empty_Text;

    void on_enable() override;
    void Close();

    template <class V>
    static void fields(V& v) {
        v("Rows", &LeaderboardUI::Rows);
        v("Empty_Text", &LeaderboardUI::Empty_Text);
    }
    template <class V>
    static void operations(V& v) {
        v.op("Close", &LeaderboardUI::Close);
    }
};
