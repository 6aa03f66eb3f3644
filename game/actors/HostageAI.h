// HostageAI: a hostage who waits until the player comes nearer than `distanceTrigger`, then runs
// along the navigation mesh to its escape point and is removed `destroyTime` seconds after that
// alert, whether or not it got there. Nothing is reported to the mission. From the alert on it
// cries out where it is, the next of `crySounds` every `cryInterval` seconds.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

class HostageAI : public lf::Behaviour {
  public:
    // The game's hostages wait for the player within 6 units and are gone 6 s after the alert.
    float distanceTrigger = 6.0f;
    float destroyTime = 6.0f;
    bool canAlert = false;
    lf::Ref<lf::GameObject> ref_dest;
    std::vector<lf::ClipRef> crySounds;
    float cryInterval = 2.5f;

    void update() override;
    void setDestination();

    template <class V>
    static void fields(V& v) {
        v("distanceTrigger", &HostageAI::distanceTrigger);
        v("destroyTime", &HostageAI::destroyTime);
        v("canAlert", &HostageAI::canAlert);
        v("ref_dest", &HostageAI::ref_dest);
        v("crySounds", &HostageAI::crySounds);
        v("cryInterval", &HostageAI::cryInterval);
    }
    template <class V>
    static void operations(V& v) {
        v.op("setDestination", &HostageAI::setDestination);
        v.op("Cry", &HostageAI::Cry);
    }

  private:
    void Cry();

    std::size_t next_cry_ = 0;
};
