// Objects that remove themselves once, after a delay of scaled game time: effects, impacts,
// muzzle flashes and corpses.
#pragma once

#include "engine/core/component.h"

class DestoryThisGO : public lf::Behaviour {
  public:
    float destroyAfter = 5.0f;

    void start() override;

    template <class V>
    static void fields(V& v) {
        v("destroyAfter", &DestoryThisGO::destroyAfter);
    }
};

class ImpactDestroyer : public lf::Behaviour {
  public:
    static constexpr double delay = 30.0;

    void start() override;
};

class MuzzleDestroyerScript : public lf::Behaviour {
  public:
    static constexpr double delay = 0.02;

    void start() override;
};

// Counts from creation rather than from its first frame.
class BL_DeadTime : public lf::Behaviour {
  public:
    float deadTime = 0.0f;

    void awake() override;

    template <class V>
    static void fields(V& v) {
        v("deadTime", &BL_DeadTime::deadTime);
    }
};
