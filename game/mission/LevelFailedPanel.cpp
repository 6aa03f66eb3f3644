#include "game/mission/LevelFailedPanel.h"

#include "engine/core/world.h"
#include "game/mission/Mission_Calls.h"

void LevelFailedPanel::awake() {
    Mission_Calls::Sound("playGameFailed");
}

void LevelFailedPanel::on_enable() {
    // Stopped as the panel appears: a stop at its first frame would come after a button tapped
    // in between had reset time, and leave the panel dead.
    if (stopped_) return;
    stopped_ = true;
    lf::world().set_time_scale(0.0f);
}
