/*
 * Makes the holder on demand: an unset or dead reference leads to a new object, a live one is
 * reused.
 */
#include "game/core/SingletonManager.h"

#include "engine/core/world.h"

lf::Ref<lf::GameObject> SingletonManager::holder;

lf::GameObject& SingletonManager::Holder() {
    if (!holder.alive()) {
        lf::GameObject& created = lf::world().create_object("-SingletonManager");
        holder = created;
        lf::world().keep_across_loads(created);
    }
    return *holder;
}
