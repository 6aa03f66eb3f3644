// TextCache: texts drawn with SDL2_ttf in DejaVu Sans, one white texture per text and pixel
// size, kept while they are in use (a text not drawn for a few seconds of frames is dropped).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "frontend/gl_objects.h"

struct _TTF_Font;

namespace lf {

class TextCache {
  public:
    struct Entry {
        gl::Texture texture;
        glm::vec2 size{0.0f};
        std::uint64_t used = 0;
    };

    // The font from the assets folder's fonts/, else the system's DejaVu; throws naming the
    // files tried when neither opens.
    explicit TextCache(const std::filesystem::path& assets);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    glm::vec2 measure(const std::string& text, int pixels);
    // Null for an empty text.
    const Entry* get(const std::string& text, int pixels);
    // Drops what was not used in the last frames.
    void end_frame();

  private:
    _TTF_Font* font(int pixels);

    std::filesystem::path file_;
    std::map<int, _TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Entry> entries_;
    static constexpr std::size_t max_sizes = 4096;
    std::map<std::pair<std::string, int>, glm::vec2> sizes_;  // measured, by text and size
    std::uint64_t frame_ = 0;
};

}  // namespace lf
