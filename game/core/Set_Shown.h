// Shows or hides the object a reference names; a reference to nothing is left alone.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

inline void Set_Shown(const lf::Ref<lf::GameObject>& object, bool shown) {
    if (lf::GameObject* o = object.get()) o->set_active(shown);
}
