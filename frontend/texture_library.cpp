#include "frontend/texture_library.h"

#include <stb_image.h>

#include "engine/core/log.h"

namespace lf {

GLuint TextureLibrary::get(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.id();
    gl::Texture texture;
    for (const char* folder : {"textures", "sprites"}) {
        for (const char* extension : {".png", ".jpg"}) {
            const auto file = assets_ / folder / (name + extension);
            if (!std::filesystem::exists(file)) continue;
            int w = 0;
            int h = 0;
            int channels = 0;
            unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
            if (!pixels) {
                log_.error(file.string() + ": not a picture stb_image reads (" +
                           stbi_failure_reason() + ")");
                continue;
            }
            texture = gl::make_rgba_texture(w, h, pixels);
            stbi_image_free(pixels);
            break;
        }
        if (texture) break;
    }
    const GLuint id = texture.id();
    textures_.emplace(name, std::move(texture));
    return id;
}

}  // namespace lf
