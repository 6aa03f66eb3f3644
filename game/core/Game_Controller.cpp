#include "game/core/Game_Controller.h"

#include <algorithm>
#include <string>

#include "engine/config/settings.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"

int Game_Controller::getAailableMissions() {
    return lf::world().prefs().get_int(Saved_Keys::UnlockedMissions, 1);
}

namespace {

// Until a selection screen has registered its count, the count is the game's setting.
int Count_Or_Setting(int registered, std::string_view setting) {
    if (registered > 0) return registered;
    const lf::Settings& settings = lf::world().service<lf::Settings>();
    return settings.has(setting) ? settings.integer(setting) : 0;
}

}  // namespace

int Game_Controller::getTotalMissions() {
    return Count_Or_Setting(totalMissions, "game.missions");
}

int Game_Controller::getTotalLevels() {
    return Count_Or_Setting(totalLevels, "game.levels");
}

int Game_Controller::getAvailableLevels() {
    const int stored = lf::world().prefs().get_int(Saved_Keys::Mission_Levels(selected_Mission), 1);
    return std::min(stored, getTotalLevels());
}

void Game_Controller::unlockNextMission() {
    // With no mission count at all (no selection registered, no setting), capping at 0 would
    // lock every mission.
    const int missions = getTotalMissions();
    if (missions <= 0) return;
    int next = lf::world().prefs().get_int(Saved_Keys::UnlockedMissions, 1) + 1;
    if (next >= missions) next = missions;
    lf::world().prefs().set_int(Saved_Keys::UnlockedMissions, next);
}

void Game_Controller::unlockMissionNO(int index) {
    lf::world().prefs().set_int(Saved_Keys::UnlockedMissions, index);
}

void Game_Controller::unlockNextLevel() {
    const int m = selected_Mission;
    const int l = selected_Level;
    lf::debug_log(" SELECTED LEVEL IS " + std::to_string(l) + "Total Level" +
                  std::to_string(getAvailableLevels()));

    // Level 5 of the newest open mission opens the next mission; the level itself advances on
    // the next call for the same win, when this rule no longer holds.
    const int missions = getTotalMissions();
    if (l == 5 && m == getAailableMissions() && m < missions) {
        unlockNextMission();
        return;
    }
    if (l != getAvailableLevels()) return;

    lf::debug_log("selected_Level" + std::to_string(l) + "getTotalLevels" +
                  std::to_string(getTotalLevels()) + "selected_Mission" + std::to_string(m) +
                  "avaialbe Missions" + std::to_string(getAailableMissions()) + "selected_Mission" +
                  std::to_string(m) + "Get Total MIssion" + std::to_string(missions));

    if (l == getTotalLevels() && m == getAailableMissions() && m < missions) {
        unlockNextMission();
        return;
    }
    if (l < getTotalLevels()) {
        lf::world().prefs().set_int(Saved_Keys::Mission_Levels(m), l + 1);
        return;
    }
    selected_Level = getTotalLevels();
    lf::world().prefs().set_int(Saved_Keys::Mission_Levels(m), selected_Level);
}
