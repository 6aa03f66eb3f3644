// Keep_First_Instance: the pattern of a singleton placed in scenes (the sound manager, the
// settings holder): at creation the first one keeps itself alive across scene loads and
// registers in Game_Controller; any later copy removes its own object.
#pragma once

#include "engine/core/world.h"
#include "game/core/Game_Controller.h"

// Returns false for a duplicate, whose object is then on its way out.
template <class T>
bool Keep_First_Instance(T& self, lf::Ref<T>& instance, lf::Ref<T> Game_Controller::*registered) {
    if (instance.alive()) {
        lf::world().destroy(self.game_object());
        return false;
    }
    instance = self;
    Game_Controller::Instance().*registered = self;
    lf::world().keep_across_loads(self.game_object());
    return true;
}
