/*
 * Finds pictures by name in two places: the render targets made here, then textures loaded from
 * files. get and size look at the targets first, so a target hides a file of the same name. entry
 * keeps the outcome of a name's first lookup, even a failed one, so a file added later is not
 * noticed. Loading and making targets need a current GL context.
 */
#include "frontend/texture_library.h"

#include <stb_image.h>

#include "engine/core/log.h"

namespace lf {

std::optional<glm::vec2> picture_size(const std::filesystem::path& assets,
                                      const std::string& name) {
    if (name.empty()) return std::nullopt;
    // The folders and extensions are tried in the same order as in entry; keep the two in step, or
    // the size could come from a different file than the texture.
    for (const char* folder : {"textures", "sprites"}) {
        for (const char* extension : {".png", ".jpg"}) {
            const auto file = assets / folder / (name + extension);
            int w = 0;
            int h = 0;
            int channels = 0;
            if (std::filesystem::exists(file) && stbi_info(file.c_str(), &w, &h, &channels))
                return glm::vec2(static_cast<float>(w), static_cast<float>(h));
        }
    }
    return std::nullopt;
}

GLuint TextureLibrary::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto t = targets_.find(name); t != targets_.end()) return t->second.color.id();
    return entry(name).texture.id();
}

std::optional<glm::vec2> TextureLibrary::size(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (auto t = targets_.find(name); t != targets_.end())
        return glm::vec2(static_cast<float>(t->second.width), static_cast<float>(t->second.height));
    const Entry& e = entry(name);
    // An entry without a texture stands for a name that loaded nothing.
    if (!e.texture) return std::nullopt;
    return e.size;
}

const gl::RenderTarget& TextureLibrary::render_target(const std::string& name, int width,
                                                      int height) {
    auto it = targets_.find(name);
    if (it != targets_.end() && it->second.width == width && it->second.height == height)
        return it->second;
    gl::RenderTarget made = gl::make_render_target(name, width, height);
    if (it != targets_.end()) {
        // The map slot stays where it is, so references returned earlier now see the new target. A
        // texture id taken before the change has to be fetched again.
        it->second = std::move(made);
        return it->second;
    }
    return targets_.emplace(name, std::move(made)).first->second;
}

const TextureLibrary::Entry& TextureLibrary::entry(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    Entry loaded;
    for (const char* folder : {"textures", "sprites"}) {
        for (const char* extension : {".png", ".jpg"}) {
            const auto file = assets_ / folder / (name + extension);
            if (!std::filesystem::exists(file)) continue;
            int w = 0;
            int h = 0;
            int channels = 0;
            // The final 4 asks for RGBA whatever the file holds; channels receives the file's own
            // count.
            unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
            if (!pixels) {
                log_.error(file.string() + ": not a picture stb_image reads (" +
                           stbi_failure_reason() + ")");
                // An unreadable .png does not end the search: the .jpg beside it is tried next,
                // then the sprites folder.
                continue;
            }
            loaded.texture = gl::make_rgba_texture(w, h, pixels);
            // The calls below act on the texture bound to GL_TEXTURE_2D, so the new one must still
            // be bound here.
            if (std::string_view(folder) == "textures") {
                // Surfaces are seen from afar and at grazing angles: mipmaps keep them calm
                // (and cheap to sample).
                glGenerateMipmap(GL_TEXTURE_2D);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            }
            loaded.size = {static_cast<float>(w), static_cast<float>(h)};
            stbi_image_free(pixels);
            break;
        }
        if (loaded.texture) break;
    }
    return textures_.emplace(name, std::move(loaded)).first->second;
}

}  // namespace lf
