/*
 * A hit latches isShot through ApplyDamage, and from then on update asks for the fall animation in
 * every frame.
 */
#include "game/actors/EnemyScript.h"

#include "engine/animation/legacy_animation.h"
#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

void EnemyScript::update() {
    if (!isShot) return;
    if (auto* animation = game_object().get_component<lf::LegacyAnimation>())
        animation->play("DummyDown");
}

void EnemyScript::ApplyDamage(float) {
    // Tested before the flag is set, so later bullets make no sound.
    if (!isShot)
        lf::world().service<lf::AudioService>().play_effect(hitSound.name, game_object().path(),
                                                            transform().position());
    isShot = true;
}
