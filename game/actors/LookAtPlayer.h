// LookAtPlayer: the trigger volume around the planted bomb. It registers itself as the mission's
// bomb status, shows the defuse prompt while the player is inside, and defuses the bomb (once)
// when the player stays inside with the defuse progress at 90 % or more. Once the countdown has
// run out it refuses the defuse: the blast is the only ending left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class LookAtPlayer : public lf::Behaviour {
  public:
    bool canRun = false;
    bool is_Bomb_defuse = false;
    lf::Ref<lf::GameObject> ref_fakeDest;
    float destroyTime = 1.0f;

    void start() override;
    void on_trigger_enter(lf::Collider& other) override;
    void on_trigger_stay(lf::Collider& other) override;
    void on_trigger_exit(lf::Collider& other) override;
    // The countdown ran out: the prompt hides and no defuse is taken from now on.
    void Refuse_Defuse();
    bool defuse_refused() const { return defuseRefused; }

    template <class V>
    static void fields(V& v) {
        v("canRun", &LookAtPlayer::canRun);
        v("is_Bomb_defuse", &LookAtPlayer::is_Bomb_defuse);
        v("ref_fakeDest", &LookAtPlayer::ref_fakeDest);
        v("destroyTime", &LookAtPlayer::destroyTime);
    }

  private:
    bool defuseRefused = false;
};
