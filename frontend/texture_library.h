// TextureLibrary: pictures by asset name, read once from the assets folder's textures/ or
// sprites/ (PNG or JPEG through stb_image) into GL textures. A name without a file draws
// untextured; a file stb_image cannot read is reported in the log.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "frontend/gl_objects.h"

namespace lf {

class Log;

class TextureLibrary {
  public:
    TextureLibrary(std::filesystem::path assets, Log& log)
        : assets_(std::move(assets)), log_(log) {}

    // 0 when there is no such picture.
    GLuint get(const std::string& name);

  private:
    std::filesystem::path assets_;
    Log& log_;
    std::map<std::string, gl::Texture, std::less<>> textures_;
};

}  // namespace lf
