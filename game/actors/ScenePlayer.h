// ScenePlayer: the scene objects named "PlayerController" (the player's root) and
// "PlayerControllerPOS" (the point missiles fly to), looked up by name as soldiers and missiles
// need them. A lookup walks the scene, so one frame's answer serves every soldier of that frame.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/world.h"

class ScenePlayer final : public lf::WorldService {
  public:
    explicit ScenePlayer(lf::World& world) : world_(world) {}

    // The active object of that name, first in hierarchy order; null when there is none.
    lf::GameObject* player() { return find(player_, "PlayerController"); }
    lf::GameObject* aim_point() { return find(aim_point_, "PlayerControllerPOS"); }

  private:
    struct Found {
        std::uint64_t frame = ~std::uint64_t{0};
        lf::Ref<lf::GameObject> object;
    };

    lf::GameObject* find(Found& found, const char* name);

    lf::World& world_;
    Found player_;
    Found aim_point_;
};

inline lf::GameObject* scene_player() {
    return lf::world().service<ScenePlayer>().player();
}
inline lf::GameObject* scene_player_aim_point() {
    return lf::world().service<ScenePlayer>().aim_point();
}
