// EnemyScript and HostageScript: target dummies of the firing range. Once shot (a bullet's
// damage message sets isShot) they play their fall-down animation "DummyDown", and `hitSound`
// sounds from the dummy as the first bullet strikes (a target falling; a buzzer for a hostage).
#pragma once

#include "engine/core/component.h"
#include "engine/scene/asset_ref.h"

class EnemyScript : public lf::Behaviour {
  public:
    bool isShot = false;
    lf::ClipRef hitSound;

    void update() override;
    // The shooter kit's damage message: a bullet hit the dummy.
    void ApplyDamage(float amount);

    template <class V>
    static void fields(V& v) {
        v("isShot", &EnemyScript::isShot);
        v("hitSound", &EnemyScript::hitSound);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ApplyDamage", &EnemyScript::ApplyDamage);
    }
};

class HostageScript : public EnemyScript {};
