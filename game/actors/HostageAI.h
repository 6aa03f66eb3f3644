// HostageAI: a hostage who waits until the player comes nearer than `distanceTrigger`, then runs
// along the navigation mesh to its escape point and is removed `destroyTime` seconds after that
// alert, whether or not it got there. Nothing is reported to the mission.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class HostageAI : public lf::Behaviour {
  public:
    // The game's hostages wait for the player within 6 units and are gone 6 s after the alert.
    float distanceTrigger = 6.0f;
    float destroyTime = 6.0f;
    bool canAlert = false;
    lf::Ref<lf::GameObject> ref_dest;

    void update() override;
    void setDestination();

    template <class V>
    static void fields(V& v) {
        v("distanceTrigger", &HostageAI::distanceTrigger);
        v("destroyTime", &HostageAI::destroyTime);
        v("canAlert", &HostageAI::canAlert);
        v("ref_dest", &HostageAI::ref_dest);
    }
    template <class V>
    static void operations(V& v) {
        v.op("setDestination", &HostageAI::setDestination);
    }
};
