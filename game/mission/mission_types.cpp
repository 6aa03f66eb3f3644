#include "game/mission/mission_types.h"

#include "engine/scene/register.h"
#include "game/mission/GameController.h"
#include "game/mission/GamePlayCanvasPanel.h"
#include "game/mission/UI_helpingHand.h"

void register_mission_types(lf::TypeRegistry& registry) {
    using lf::register_type;
    register_type<GameController>(registry, "GameController");
    register_type<UI_helpingHand>(registry, "UI_helpingHand");
    register_type<GamePlayCanvasPanel>(registry, "GamePlayCanvasPanel");
}
