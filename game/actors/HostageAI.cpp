/*
 * Polls the distance to the mission's player until the alert, then in every frame triggers the run
 * and renews the escape destination. The latched canAlert separates the two phases, and update
 * goes on to the second in the same frame that setDestination raises it.
 */
#include "game/actors/HostageAI.h"

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"

void HostageAI::update() {
    // The mission's player, once a mission controller has registered one.
    GameController* mission = Game_Controller::Instance().ref_gameController.get();
    lf::GameObject* player = mission ? mission->player.get() : nullptr;
    if (player && !canAlert) {
        const float distance =
            glm::distance(transform().position(), player->root().transform().position());
        if (distance < distanceTrigger) setDestination();
    }
    if (!canAlert) return;
    if (auto* animator = game_object().get_component<lf::Animator>())
        animator->set_trigger("canRun");
    lf::GameObject* escape = ref_dest.get();
    auto* agent = game_object().get_component<lf::NavMeshAgent>();
    if (escape && agent) agent->set_destination(escape->transform().position());
}

void HostageAI::setDestination() {
    // Must come before canAlert is set: each cry schedules the next, so crying again on a repeated
    // call would start a second chain.
    if (!canAlert && !crySounds.empty()) Cry();
    canAlert = true;
    world().destroy(game_object(), destroyTime);
}

void HostageAI::Cry() {
    // The modulo needs a non-empty list, which setDestination checks before the first cry; three
    // sounds play as 0, 1, 2, 0.
    const lf::ClipRef& cry = crySounds[next_cry_ % crySounds.size()];
    ++next_cry_;
    lf::world().service<lf::AudioService>().play_effect(cry.name, game_object().path(),
                                                        transform().position());
    if (cryInterval > 0.0f) invoke(&HostageAI::Cry, cryInterval);
}
