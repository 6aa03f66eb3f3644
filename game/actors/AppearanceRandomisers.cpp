#include "game/actors/AppearanceRandomisers.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace {

// A draw from [0, count), or -1 for an empty list. Outfits are looks only: they draw on the
// cosmetic stream, so placing a decorated model never changes a seeded run's gameplay.
template <class T>
std::int32_t draw(const std::vector<T>& list) {
    if (list.empty()) return -1;
    return lf::world().cosmetic_random().range_int(0, static_cast<int>(list.size()));
}

void put(lf::GameObject& object, std::size_t slot, const std::vector<lf::TextureRef>& list,
         std::int32_t index) {
    if (index < 0) return;
    auto* renderer = object.get_component<lf::SkinnedMeshRenderer>();
    if (!renderer) return;
    renderer->material(slot).main_texture = list[static_cast<std::size_t>(index)];
}

}  // namespace

void ChangeTerrorist_M::start() {
    rand_Helmet = draw(ref_helmet);
    rand_face = draw(ref_face);
    rand_uni = draw(ref_uniform);
    put(game_object(), 0, ref_uniform, rand_uni);
    put(game_object(), 3, ref_helmet, rand_Helmet);
    put(game_object(), 4, ref_face, rand_face);
}

void ChangeTerroristmaterial::start() {
    rand = draw(ref_textureCombination);
    if (rand < 0) return;
    const TexturesPattern& pattern = ref_textureCombination[static_cast<std::size_t>(rand)];
    auto* renderer = game_object().get_component<lf::SkinnedMeshRenderer>();
    if (!renderer) return;
    renderer->material(2).main_texture = pattern.ref_face;
    renderer->material(0).main_texture = pattern.ref_uniform;
}

void Changematerial::start() {
    rand = draw(ref_textureCombination);
    put(game_object(), 0, ref_textureCombination, rand);
}
