// Singleton<T>: the game-wide instance of T, created on first access on the holder object.
// Every constructed T becomes the instance (the most recent one wins), whether the holder made
// it or a loaded scene contains it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/SingletonManager.h"

template <class T>
class Singleton : public lf::Behaviour {
  public:
    // A set reference counts as present even once its object is gone; only then, since nothing
    // is left to hand out, is a new instance made in its place.
    static T& Instance() {
        if (T* live = _instance.get()) return *live;
        return SingletonManager::Holder().template add_component<T>();
    }

    static lf::Ref<T> _instance;

  protected:
    Singleton() { _instance = lf::Ref<T>::from_handle(handle()); }
};

template <class T>
lf::Ref<T> Singleton<T>::_instance;
