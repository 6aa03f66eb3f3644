// SingletonManager: owns the holder object "-SingletonManager" on which game-wide singletons
// live. It survives scene loads; if something destroys it, the next access makes a new one.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class SingletonManager {
  public:
    SingletonManager() = delete;

    static lf::GameObject& Holder();

    static lf::Ref<lf::GameObject> holder;
};
