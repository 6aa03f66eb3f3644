#include "game/mission/LevelFailedPanel.h"

#include "engine/core/world.h"
#include "game/mission/Mission_Calls.h"

void LevelFailedPanel::awake() {
    Mission_Calls::Sound("playGameFailed");
}

void LevelFailedPanel::start() {
    lf::world().set_time_scale(0.0f);
}
