// Textures: pictures made while the game runs (downloads), kept by the world under names that
// no asset file can have ("picture:1", ...), with the sprites cut from them. The front end
// looks a sprite or texture name up here before it looks in the assets folder.
#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/picture.h"
#include "engine/scene/asset_ref.h"

namespace lf {

struct Sprite {
    TextureRef texture;
    glm::vec4 rect{0.0f};   // x, y, width, height in pixels from the bottom-left corner
    glm::vec2 pivot{0.0f};  // as a fraction of the rect, (0, 0) the bottom-left corner
};

class Textures final : public WorldService {
  public:
    explicit Textures(World&) {}

    TextureRef add(Texture texture);
    const Texture* find(const TextureRef& ref) const;

    SpriteRef add_sprite(Sprite sprite);
    const Sprite* find_sprite(const SpriteRef& ref) const;

    // A sprite covering the whole texture, pivot at the bottom-left corner.
    SpriteRef whole_sprite(Texture texture);

  private:
    std::map<std::string, Texture, std::less<>> textures_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    int next_ = 1;
};

}  // namespace lf
