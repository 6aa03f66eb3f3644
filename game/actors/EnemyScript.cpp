#include "game/actors/EnemyScript.h"

#include "engine/animation/legacy_animation.h"
#include "engine/core/game_object.h"

void EnemyScript::update() {
    if (!isShot) return;
    if (auto* animation = game_object().get_component<lf::LegacyAnimation>())
        animation->play("DummyDown");
}

void EnemyScript::ApplyDamage(float) {
    isShot = true;
}
