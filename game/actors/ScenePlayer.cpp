#include "game/actors/ScenePlayer.h"

#include "engine/core/game_object.h"

lf::GameObject* ScenePlayer::find(Found& found, const char* name) {
    if (found.frame == world_.frame_count()) {
        lf::GameObject* object = found.object.get();
        // Still the answer unless it was renamed, deactivated or removed during the frame.
        if (!found.object.assigned()) return nullptr;
        if (object && object->active_in_hierarchy() && object->name() == name) return object;
    }
    found.frame = world_.frame_count();
    found.object = world_.find(name);
    return found.object.get();
}
