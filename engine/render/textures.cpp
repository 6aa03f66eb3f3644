/*
 * Keeps pictures and sprites made at run time under generated names and finds them again by
 * reference. One counter numbers both kinds, so a first picture and its sprite become "picture:1"
 * and "sprite:2"; is_asset_name refuses the ':', which keeps these names apart from asset names.
 */
#include "engine/render/textures.h"

namespace lf {

TextureRef Textures::add(Texture texture) {
    TextureRef ref{"picture:" + std::to_string(next_++)};
    textures_.emplace(ref.name, std::move(texture));
    return ref;
}

const Texture* Textures::find(const TextureRef& ref) const {
    const auto it = textures_.find(ref.name);
    return it == textures_.end() ? nullptr : &it->second;
}

SpriteRef Textures::add_sprite(Sprite sprite) {
    SpriteRef ref{"sprite:" + std::to_string(next_++)};
    sprites_.emplace(ref.name, sprite);
    return ref;
}

const Sprite* Textures::find_sprite(const SpriteRef& ref) const {
    const auto it = sprites_.find(ref.name);
    return it == sprites_.end() ? nullptr : &it->second;
}

SpriteRef Textures::whole_sprite(Texture texture) {
    // Measured before the texture is moved away on the next statement.
    const glm::vec4 rect{0.0f, 0.0f, static_cast<float>(texture.width),
                         static_cast<float>(texture.height)};
    return add_sprite({add(std::move(texture)), rect, glm::vec2{0.0f}});
}

}  // namespace lf
