// EnemyScript and HostageScript: target dummies of the firing range. Once shot (a bullet's
// damage message sets isShot) they play their fall-down animation "DummyDown".
#pragma once

#include "engine/core/component.h"

class EnemyScript : public lf::Behaviour {
  public:
    bool isShot = false;

    void update() override;
    // The shooter kit's damage message: a bullet hit the dummy.
    void ApplyDamage(float amount);

    template <class V>
    static void fields(V& v) {
        v("isShot", &EnemyScript::isShot);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ApplyDamage", &EnemyScript::ApplyDamage);
    }
};

class HostageScript : public EnemyScript {};
