/*
 * Turns a web request into a sprite, with the placeholder standing in when either the download or
 * the decoding fails. Callers wait for done() first, since the result is read at once.
 */
#include "game/services/Promotion_Picture.h"

#include "engine/core/world.h"
#include "engine/render/textures.h"
#include "game/services/Online_Settings.h"

lf::SpriteRef Promotion_Picture(const lf::WebRequest& request) {
    auto& textures = lf::world().service<lf::Textures>();
    if (request.failed()) return textures.whole_sprite(lf::placeholder_texture());
    auto picture = lf::decode_picture(request.body(), Online_Settings::Current().picture);
    return textures.whole_sprite(picture ? std::move(*picture) : lf::placeholder_texture());
}
