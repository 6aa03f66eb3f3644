/*
 * Enters the mission components in the caller's type registry, tying each class to a text name. It
 * keeps no state of its own; the registry passed in receives everything.
 */
#include "game/mission/mission_types.h"

#include "engine/scene/register.h"
#include "game/mission/BombBeep.h"
#include "game/mission/GameCompletePanel.h"
#include "game/mission/GameController.h"
#include "game/mission/GameOverController.h"
#include "game/mission/GameOverPanel.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/LevelFailedPanel.h"
#include "game/mission/PausePanel.h"
#include "game/mission/UI_BombMarker.h"
#include "game/mission/UI_PlayerStatus.h"
#include "game/mission/UI_helpingHand.h"

void register_mission_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    // The name is a literal of its own, so renaming a class does not change the name it is
    // registered under. The template argument ties the call to the class, whose header is included
    // above.
    register_type<GameController>(registry, "GameController");
    register_type<UI_helpingHand>(registry, "UI_helpingHand");
    register_type<UI_PlayerStatus>(registry, "UI_PlayerStatus");
    register_type<UI_BombMarker>(registry, "UI_BombMarker");
    register_type<GamePlayCanvasPanel>(registry, "GamePlayCanvasPanel");
    register_type<GameCompletePanel>(registry, "GameCompletePanel");
    register_type<LevelFailedPanel>(registry, "LevelFailedPanel");
    register_type<PausePanel>(registry, "PausePanel");
    register_type<GameOverPanel>(registry, "GameOverPanel");
    register_type<GameOverController>(registry, "GameOverController");
    register_type<BombBeep>(registry, "BombBeep");
}
