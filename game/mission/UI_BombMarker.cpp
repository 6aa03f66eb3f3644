/*
 * Recomputes the marker each frame from the mission, the defuse status and the main camera,
 * leaving early when one of the later values cannot be worked out.
 */
#include "game/mission/UI_BombMarker.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/actors/LookAtPlayer.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"

void UI_BombMarker::update() {
    Game_Controller& game = Game_Controller::Instance();
    const GameController* mission = game.ref_gameController.get();
    const lf::GameObject* bomb = mission ? mission->ref_BombObj.get() : nullptr;
    const LookAtPlayer* status = game.ref_BombStatus.get();
    // A bomb can only come from a mission, so testing it first also guards the call on mission. A
    // missing status counts as not defused.
    shown = bomb && bomb->active_in_hierarchy() && mission->bomb_counting() &&
            !(status && status->is_Bomb_defuse);
    // Cleared before the early returns, so a hidden marker does not keep an old true.
    on_screen = false;
    if (!shown) return;
    world_position = bomb->transform().position();
    seconds_left = mission->bomb_time_left();
    const lf::Camera* eye = lf::Camera::main(lf::world());
    // Without a camera the place and seconds are fresh, but distance and screen position keep
    // their last values.
    if (!eye) return;
    distance_ = glm::distance(eye->transform().position(), world_position);
    const lf::Input& input = lf::world().service<lf::Input>();
    const auto w = static_cast<float>(input.screen_width());
    const auto h = static_cast<float>(input.screen_height());
    screen_position = eye->world_to_screen_point(world_position, w, h);
    // Depth is tested as well, because a point behind the view can still project inside the
    // screen's bounds.
    on_screen = screen_position.z > 0.0f && screen_position.x >= 0.0f && screen_position.x <= w &&
                screen_position.y >= 0.0f && screen_position.y <= h;
}
