// TextureLibrary: pictures by asset name, read once from the assets folder's textures/ or
// sprites/ (PNG or JPEG through stb_image) into GL textures. A name without a file draws
// untextured; a file stb_image cannot read is reported in the log. The pictures cameras draw
// into (render textures) are found by their names too, before any file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "frontend/gl_objects.h"

namespace lf {

class Log;

// The size of the picture file of `name` under the assets folder, read without decoding it
// and without GL (the headless layout check); nullopt when there is none.
std::optional<glm::vec2> picture_size(const std::filesystem::path& assets, const std::string& name);

class TextureLibrary {
  public:
    TextureLibrary(std::filesystem::path assets, Log& log)
        : assets_(std::move(assets)), log_(log) {}

    // 0 when there is no such picture.
    GLuint get(const std::string& name);
    // The picture's size in pixels; nullopt when there is none.
    std::optional<glm::vec2> size(const std::string& name);
    // The render texture `name` of that size, made on first use or when its size changes.
    const gl::RenderTarget& render_target(const std::string& name, int width, int height);

  private:
    std::filesystem::path assets_;
    Log& log_;
    struct Entry {
        gl::Texture texture;
        glm::vec2 size{0.0f};
    };
    const Entry& entry(const std::string& name);

    std::map<std::string, Entry, std::less<>> textures_;
    std::map<std::string, gl::RenderTarget, std::less<>> targets_;
};

}  // namespace lf
