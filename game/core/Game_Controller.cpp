#include "game/core/Game_Controller.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"

int Game_Controller::getAailableMissions() {
    return lf::world().prefs().get_int(Saved_Keys::UnlockedMissions, 1);
}

int Game_Controller::getTotalMissions() {
    return totalMissions;
}

int Game_Controller::getTotalLevels() {
    return totalLevels;
}

int Game_Controller::getAvailableLevels() {
    const int stored = lf::world().prefs().get_int(Saved_Keys::Mission_Levels(selected_Mission), 1);
    return std::min(stored, getTotalLevels());
}

void Game_Controller::unlockNextMission() {
    // Until a mission selection has registered, the mission count is unknown (0); capping at it
    // would lock every mission.
    if (totalMissions <= 0) return;
    int next = lf::world().prefs().get_int(Saved_Keys::UnlockedMissions, 1) + 1;
    if (next >= totalMissions) next = totalMissions;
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
    if (l == 5 && m == getAailableMissions() && m < totalMissions) {
        unlockNextMission();
        return;
    }
    if (l != getAvailableLevels()) return;

    lf::debug_log("selected_Level" + std::to_string(l) + "getTotalLevels" +
                  std::to_string(getTotalLevels()) + "selected_Mission" + std::to_string(m) +
                  "avaialbe Missions" + std::to_string(getAailableMissions()) + "selected_Mission" +
                  std::to_string(m) + "Get Total MIssion" + std::to_string(totalMissions));

    if (l == getTotalLevels() && m == getAailableMissions() && m < totalMissions) {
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
