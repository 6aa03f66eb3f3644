#include "kits/sniper/sniper_gun.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "kits/sniper/sniper_bullet.h"

namespace lf::sniper {

namespace {
// Frame times are sums of 1/60 s steps; a shot due within this margin is due.
constexpr double time_epsilon = 1e-9;
}  // namespace

bool SniperGun::Fire() {
    if (world().time() + time_epsilon < ready_at_ || bullet.empty()) return false;
    GameObject& from = muzzle.alive() ? *muzzle : game_object();
    GameObject* round =
        world().instantiate(bullet.name, from.transform().position(), from.transform().rotation());
    if (!round) return false;
    ready_at_ = world().time() + fire_rate;
    for (SniperBullet* b : round->get_components_in_children<SniperBullet>(true)) {
        b->owner = Ref<GameObject>(game_object().root());
    }
    if (AudioSource* source = audio.get(); source && !shot_sound.empty()) {
        source->play_one_shot(shot_sound);
    }
    return true;
}

}  // namespace lf::sniper
